#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>

// Files the program reads and writes on behalf of the person or the site: only regular files.
// A path may name a folder, a device (/dev/null, /dev/zero, a disk), a FIFO that blocks whoever
// opens it, or a socket; none of them is read as a file's contents or replaced by one.

// What keeps `ruta` from being used as a regular file, in Spanish ("es una carpeta", "es un
// dispositivo", "es una tubería (FIFO)", "es un archivo especial"), or "" when it is a regular
// file or does not exist. A symbolic link is judged by what it points to.
QString ProblemaArchivoComun(const QString& ruta);

// The reason of a failed system call (errno), in Spanish, followed by the system's own text
// between parentheses: "no queda lugar en el disco (No space left on device)".
QString DescripcionErrorSistema(int numero);

// A file read whole, when it is a regular file of at most `maximo` bytes. Nothing is opened
// that is not a regular file (opening a FIFO blocks, reading /dev/zero never ends).
struct LecturaArchivo {
    bool existe = false;  // false: no file at the path (nothing else is wrong)
    QString problema;     // why it was not read (Spanish, without the path); "" when read
    QByteArray contenido; // the bytes, when read
    bool leido() const { return existe && problema.isEmpty(); }
};
LecturaArchivo LeerArchivoComun(const QString& ruta, qint64 maximo);

// A size for messages: "1 MB", "200 MB", "512 bytes".
QString TextoTamano(qint64 bytes);

// Writes a file safely: under a temporary name beside the destination (".~<name>.<random>.parcial",
// created anew, never a name that exists), then renamed over the destination only when every byte
// reached the disk and the destination is absent or a regular file. A destination that is a
// folder, a device, a FIFO or another special file is refused and left as it is; a failed write
// (a full disk, say) leaves the destination untouched and no temporary file behind. The
// descriptor is closed on every path.
//
//     EscrituraSegura e(ruta);
//     if (!e.Abrir()) return fallar(e.Error());
//     e.Dispositivo().write(...);          // or a library writes to e.RutaTemporal()
//     if (!e.Confirmar()) return fallar(e.Error());
//
// While it is being written the temporary file is locked (flock); QuitarParcialesAbandonados
// removes only those whose writer is gone.
class EscrituraSegura {
public:
    explicit EscrituraSegura(const QString& destino);
    ~EscrituraSegura(); // Descartar, when not confirmed
    EscrituraSegura(const EscrituraSegura&) = delete;
    EscrituraSegura& operator=(const EscrituraSegura&) = delete;

    // Checks the destination, removes abandoned temporary files of its folder and creates the
    // temporary file. False (and Error) when the destination cannot be written.
    bool Abrir();
    // The temporary file, open for writing (buffered). A failed write answers -1 and is kept
    // until Confirmar, which then fails.
    QIODevice& Dispositivo();
    // The temporary file's path, for a library that opens the file by its name (it may truncate
    // and rewrite it; it must have closed it before Confirmar).
    QString RutaTemporal() const { return temporal_; }
    // The file that is replaced: the destination, or the file a symbolic link points to.
    QString Destino() const { return final_; }

    // Flushes, syncs and closes the temporary file and renames it over the destination. False
    // (and Error) when anything failed: the temporary file is removed and the destination is as
    // it was.
    bool Confirmar();
    // Closes and removes the temporary file; the destination is as it was.
    void Descartar();

    // What went wrong, in Spanish: the sentence, then the system's text as its detail.
    QString Error() const { return error_; }

private:
    bool fallar(const QString& texto);

    QString destino_;
    QString final_;
    QString temporal_;
    int descriptor_ = -1;
    class Salida;
    std::unique_ptr<Salida> dispositivo_;
    QString error_;
};

// Writes `contenido` to `destino` through EscrituraSegura; on failure `error` (when given) says
// why.
bool EscribirArchivoSeguro(const QString& destino, const QByteArray& contenido,
                           QString* error = nullptr);

// Removes, in `carpeta`, the temporary files (".~*.parcial") of writes that never ended (a process
// killed midway); a file still being written by a running program is locked and stays. Returns
// how many were removed.
int QuitarParcialesAbandonados(const QString& carpeta);
