/*
 * Reads and writes only regular files, using POSIX calls on Qt paths. LeerArchivoComun stats the
 * path and refuses special files and files over the limit. It then opens without blocking and
 * checks the open descriptor again before reading into a buffer capped one byte above the limit.
 * EscrituraSegura works in a fixed order: Abrir resolves a symbolic link, clears abandoned
 * temporary files and creates a locked, exclusive temporary file beside the destination; Salida
 * buffers the bytes; Confirmar flushes, syncs, re-checks the destination and renames over it.
 * Every failure, and the destructor, goes through Descartar.
 */
#include "platform/Archivos.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Paths become bytes in the file-system encoding for the POSIX calls.
QByteArray nombreSistema(const QString& ruta) {
    return QFile::encodeName(ruta);
}

// Empty for a regular file; otherwise the Spanish reason used by ProblemaArchivoComun,
// LeerArchivoComun and EscrituraSegura's messages.
QString problemaDeModo(mode_t modo) {
    if (S_ISREG(modo)) return QString();
    if (S_ISDIR(modo)) return QStringLiteral("es una carpeta");
    if (S_ISCHR(modo) || S_ISBLK(modo)) return QStringLiteral("es un dispositivo");
    if (S_ISFIFO(modo)) return QStringLiteral("es una tubería (FIFO)");
    return QStringLiteral("es un archivo especial");
}

// These errors mean there is no file at the path. Any other stat error means something is there
// but cannot be reached.
bool ausente(int numero) {
    return numero == ENOENT || numero == ENOTDIR;
}

// close is not retried: the descriptor is gone whatever it answers.
int cerrar(int descriptor) {
    return ::close(descriptor);
}

// Characters of a name kept in a temporary name (the whole name fits the file system's limit).
constexpr int LargoNombreTemporal = 200;

} // namespace

QString ProblemaArchivoComun(const QString& ruta) {
    struct stat st {};
    // A failed stat (missing or unreachable) gives "", so only an existing special file stops a
    // caller.
    if (ruta.isEmpty() || ::stat(nombreSistema(ruta).constData(), &st) != 0) return QString();
    return problemaDeModo(st.st_mode);
}

QString DescripcionErrorSistema(int numero) {
    QString texto;
    // Several errno values share one phrase: ENOSPC and EDQUOT both read as a full disk, and
    // EACCES and EPERM as no permission. An unlisted number keeps its value in the text.
    switch (numero) {
    case ENOSPC:
    case EDQUOT:
        texto = QStringLiteral("no queda lugar en el disco");
        break;
    case EFBIG:
        texto = QStringLiteral("el archivo supera el tamaño que se permite escribir");
        break;
    case EACCES:
    case EPERM:
        texto = QStringLiteral("no hay permiso");
        break;
    case ENOENT:
        texto = QStringLiteral("no existe");
        break;
    case ENOTDIR:
        texto = QStringLiteral("una parte de la ruta no es una carpeta");
        break;
    case EISDIR:
        texto = QStringLiteral("es una carpeta");
        break;
    case EROFS:
        texto = QStringLiteral("el disco es de sólo lectura");
        break;
    case EIO:
        texto = QStringLiteral("falló el disco al leer o escribir");
        break;
    case ENAMETOOLONG:
        texto = QStringLiteral("el nombre es demasiado largo");
        break;
    case EMFILE:
    case ENFILE:
        texto = QStringLiteral("hay demasiados archivos abiertos");
        break;
    default:
        texto = QStringLiteral("error del sistema número %1").arg(numero);
        break;
    }
    char memoria[256] = {};
    const char* sistema = strerror_r(numero, memoria, sizeof memoria);
    return texto + QStringLiteral(" (") + QString::fromLocal8Bit(sistema) + QLatin1Char(')');
}

QString TextoTamano(qint64 bytes) {
    constexpr qint64 Mega = 1024 * 1024;
    // Sizes use a decimal comma and one decimal below 10. For example, 1536 gives "1,5 KB", while
    // 1048576 gives "1,0", which is trimmed to "1 MB". A size of 15 MB shows as a whole number.
    if (bytes < 1024) return QStringLiteral("%1 bytes").arg(bytes);
    const auto conUnDecimal = [](double valor, const char* unidad) {
        QString t = QString::number(valor, 'f', valor < 10 ? 1 : 0).replace(u'.', u',');
        if (t.endsWith(QLatin1String(",0"))) t.chop(2);
        return t + QLatin1Char(' ') + QLatin1String(unidad);
    };
    if (bytes < Mega) return conUnDecimal(static_cast<double>(bytes) / 1024, "KB");
    return conUnDecimal(static_cast<double>(bytes) / Mega, "MB");
}

LecturaArchivo LeerArchivoComun(const QString& ruta, qint64 maximo) {
    LecturaArchivo r;
    // An empty path is no file: existe stays false and nothing is reported.
    if (ruta.isEmpty()) return r;
    const QByteArray nombre = nombreSistema(ruta);
    struct stat st {};
    if (::stat(nombre.constData(), &st) != 0) {
        const int numero = errno;
        // Any stat error other than absence (no permission on a folder, say) marks the file as
        // existing but unreadable, so a caller can report it.
        if (ausente(numero)) return r;
        r.existe = true;
        r.problema = QStringLiteral("no se puede leer: ") + DescripcionErrorSistema(numero);
        return r;
    }
    r.existe = true;
    // With maximo 1048576, a file of 1048600 bytes also reads "1 MB", so the message says "más de
    // 1 MB".
    const auto demasiado = [&](qint64 tamano) {
        QString tiene = TextoTamano(tamano);
        const QString tope = TextoTamano(maximo);
        // Just over the limit reads the same rounded.
        if (tiene == tope) tiene = QStringLiteral("más de ") + tope;
        return QStringLiteral("tiene %1; el máximo es %2").arg(tiene, tope);
    };
    // Type and size come from the stat, before anything is opened.
    r.problema = problemaDeModo(st.st_mode);
    if (!r.problema.isEmpty()) return r;
    if (st.st_size > maximo) {
        r.problema = demasiado(st.st_size);
        return r;
    }
    // Not blocking: the path may have been replaced by a FIFO since it was looked at.
    const int fd = ::open(nombre.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        r.problema = QStringLiteral("no se puede leer: ") + DescripcionErrorSistema(errno);
        return r;
    }
    // Checked again because the path can change between stat and open. When fstat itself fails, st
    // still holds the first stat's regular mode, so the message falls back to "no se puede leer".
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.problema = problemaDeModo(st.st_mode);
        if (r.problema.isEmpty()) r.problema = QStringLiteral("no se puede leer");
        cerrar(fd);
        return r;
    }
    QByteArray contenido;
    // One byte beyond the expected size (capped at maximo), so growth is seen. With maximo 10 and
    // size 4 the buffer is 5: the loop reads 4, then 0, and stops. A file that reports size 0
    // starts with 1 byte and doubles.
    contenido.resize(static_cast<qsizetype>(qMin<qint64>(st.st_size, maximo)) + 1);
    qint64 leidos = 0;
    for (;;) {
        // A full buffer doubles up to maximo + 1, and filling that last byte means more than
        // maximo bytes exist. With maximo 10 and a size-4 file that grew to 12, the buffer goes 5,
        // 10, 11; it is full at 11 and the loop stops.
        if (leidos == contenido.size()) {
            if (leidos > maximo) break;
            contenido.resize(static_cast<qsizetype>(qMin<qint64>(leidos * 2, maximo + 1)));
        }
        const ssize_t n =
            ::read(fd, contenido.data() + leidos, static_cast<size_t>(contenido.size() - leidos));
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.problema = QStringLiteral("no se puede leer: ") + DescripcionErrorSistema(errno);
            cerrar(fd);
            return r;
        }
        if (n == 0) break;
        leidos += n;
    }
    cerrar(fd);
    if (leidos > maximo) {
        // It grew while it was read.
        r.problema = demasiado(leidos);
        return r;
    }
    // The spare capacity is dropped, so contenido holds exactly the bytes read.
    contenido.truncate(static_cast<qsizetype>(leidos));
    r.contenido = std::move(contenido);
    return r;
}

// The temporary file, written through a buffer of its own; the first failed write is kept.
class EscrituraSegura::Salida : public QIODevice {
public:
    explicit Salida(int descriptor) : descriptor_(descriptor) {}

    int ErrorNumero() const { return error_; }
    // Writes the pending bytes and empties the buffer even on failure. Once error_ is set it
    // answers false without writing, so the first failure is the one kept.
    bool Vaciar() {
        if (error_) return false;
        const bool bien = escribirTodo(pendiente_.constData(), pendiente_.size());
        pendiente_.clear();
        return bien;
    }
    // Only a seek to the current position succeeds, since bytes already handed to the descriptor
    // are not rewritten.
    bool seek(qint64 pos) override { return pos == this->pos() && QIODevice::seek(pos); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Bytes are held until adding more would pass Memoria; then the buffer is flushed first. A
    // block of Memoria or more goes straight to the descriptor. With 200 KB pending, a 100 KB
    // write flushes the 200 KB and keeps the 100 KB.
    qint64 writeData(const char* datos, qint64 largo) override {
        if (error_) return -1;
        if (pendiente_.size() + largo > Memoria && !Vaciar()) return -1;
        if (largo >= Memoria) return escribirTodo(datos, largo) ? largo : -1;
        pendiente_.append(datos, static_cast<qsizetype>(largo));
        return largo;
    }

private:
    static constexpr qint64 Memoria = 256 * 1024;

    // Loops over partial writes. A write that returns 0 is taken as EIO so the loop cannot spin,
    // and the errno becomes the device's error string.
    bool escribirTodo(const char* datos, qint64 largo) {
        while (largo > 0) {
            const ssize_t n = ::write(descriptor_, datos, static_cast<size_t>(largo));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error_ = n < 0 ? errno : EIO;
                setErrorString(DescripcionErrorSistema(error_));
                return false;
            }
            datos += n;
            largo -= n;
        }
        return true;
    }

    int descriptor_;
    int error_ = 0;
    QByteArray pendiente_;
};

// final_ starts as the destination and is recomputed by each Abrir.
EscrituraSegura::EscrituraSegura(const QString& destino) : destino_(destino), final_(destino) {}

EscrituraSegura::~EscrituraSegura() {
    Descartar();
}

bool EscrituraSegura::fallar(const QString& texto) {
    error_ = texto;
    Descartar();
    return false;
}

bool EscrituraSegura::Abrir() {
    // Abrir can be called again: any earlier temporary file is dropped and the error is cleared.
    Descartar();
    error_.clear();
    if (destino_.trimmed().isEmpty())
        return fallar(QStringLiteral("No se indicó el archivo que se debe escribir."));
    // A link is followed: the file it points to is the one replaced.
    const QFileInfo info(destino_);
    // A dangling link has no canonical path, so its target as written is used. Either way the link
    // itself stays in place.
    if (info.isSymLink()) {
        const QString canonica = info.canonicalFilePath();
        final_ = canonica.isEmpty() ? info.symLinkTarget() : canonica;
    } else {
        final_ = destino_;
    }
    // A missing destination passes, so a new file can be created.
    const QString problema = ProblemaArchivoComun(final_);
    if (!problema.isEmpty())
        return fallar(QStringLiteral("No se escribe en %1: %2, no un archivo común; queda como "
                                     "estaba.")
                          .arg(QDir::toNativeSeparators(destino_), problema));
    struct stat previo {};
    // When a file is replaced, its permission bits are copied to the temporary file so the rename
    // keeps them. A new file gets 0666 less the umask.
    const bool reemplaza = ::stat(nombreSistema(final_).constData(), &previo) == 0;

    const QFileInfo finalInfo(final_);
    const QString carpeta = finalInfo.absolutePath();
    // Runs before the new temporary file exists, so it cannot remove it.
    QuitarParcialesAbandonados(carpeta);
    // Up to 20 random names of 6 characters drawn from 36 are tried. A name that exists (EEXIST)
    // is skipped, and any other open error ends at once. The ".~" prefix and ".parcial" suffix are
    // what QuitarParcialesAbandonados looks for.
    for (int intento = 0; intento < 20; ++intento) {
        QString sufijo;
        for (int i = 0; i < 6; ++i)
            sufijo += QLatin1Char(
                "abcdefghijklmnopqrstuvwxyz0123456789"[QRandomGenerator::global()->bounded(36)]);
        temporal_ = QDir(carpeta).filePath(QStringLiteral(".~") +
                                           finalInfo.fileName().left(LargoNombreTemporal) +
                                           QLatin1Char('.') + sufijo + QStringLiteral(".parcial"));
        const QByteArray nombre = nombreSistema(temporal_);
        const int fd = ::open(nombre.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int numero = errno;
            temporal_.clear();
            if (numero == EEXIST) continue;
            return fallar(
                QStringLiteral("No se puede crear el archivo %1: %2")
                    .arg(QDir::toNativeSeparators(destino_), DescripcionErrorSistema(numero)));
        }
        // Locked while it is written, so that no other program takes it for abandoned; and
        // still the file of that name (no one removed it in between).
        struct stat propio {
        }, enCarpeta{};
        // If the lock is refused or the name now leads to another inode, this descriptor is closed
        // and a new name is tried. The file under the old name is left alone.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &propio) != 0 ||
            ::stat(nombre.constData(), &enCarpeta) != 0 || propio.st_ino != enCarpeta.st_ino ||
            propio.st_dev != enCarpeta.st_dev) {
            cerrar(fd);
            temporal_.clear();
            continue;
        }
        if (reemplaza) ::fchmod(fd, previo.st_mode & 07777);
        descriptor_ = fd;
        dispositivo_ = std::make_unique<Salida>(fd);
        // Unbuffered in QIODevice, since Salida does its own buffering.
        dispositivo_->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        return true;
    }
    return fallar(QStringLiteral("No se puede crear un archivo temporal en %1.")
                      .arg(QDir::toNativeSeparators(carpeta)));
}

QIODevice& EscrituraSegura::Dispositivo() {
    if (!dispositivo_) {
        // Not open: a device that refuses every write.
        dispositivo_ = std::make_unique<Salida>(-1);
    }
    return *dispositivo_;
}

bool EscrituraSegura::Confirmar() {
    // An earlier error from Abrir is kept rather than replaced by the not-open message.
    if (descriptor_ < 0) {
        if (error_.isEmpty())
            error_ = QStringLiteral("No se puede escribir el archivo %1: no está abierto.")
                         .arg(QDir::toNativeSeparators(destino_));
        return false;
    }
    const auto falla = [this](int numero) {
        return fallar(
            QStringLiteral("No se pudo escribir el archivo %1: %2")
                .arg(QDir::toNativeSeparators(destino_), DescripcionErrorSistema(numero)));
    };
    // A write that failed earlier shows up here, through Vaciar and its errno.
    if (!dispositivo_->Vaciar()) return falla(dispositivo_->ErrorNumero());
    // EINVAL from fsync, for a descriptor that does not support syncing, is not counted as a
    // failure.
    if (::fsync(descriptor_) != 0 && errno != EINVAL) return falla(errno);
    // The destination may have changed since it was looked at.
    const QString problema = ProblemaArchivoComun(final_);
    if (!problema.isEmpty())
        return fallar(QStringLiteral("No se escribe en %1: %2, no un archivo común; queda como "
                                     "estaba.")
                          .arg(QDir::toNativeSeparators(destino_), problema));
    // The temporary file sits in the destination's folder, so the rename replaces the destination
    // on the same file system in one step.
    if (::rename(nombreSistema(temporal_).constData(), nombreSistema(final_).constData()) != 0)
        return falla(errno);
    // Cleared at once so that no later Descartar removes the file that is now at the destination.
    temporal_.clear();
    dispositivo_->close();
    dispositivo_.reset();
    const int r = cerrar(descriptor_);
    descriptor_ = -1;
    (void)r; // every byte was synced before the rename
    return true;
}

// Can run again with nothing left to do, because each step checks its own state first.
void EscrituraSegura::Descartar() {
    if (dispositivo_) {
        dispositivo_->close();
        dispositivo_.reset();
    }
    if (descriptor_ >= 0) {
        // Removed while still locked, so that no other program looks at it half-gone.
        if (!temporal_.isEmpty()) ::unlink(nombreSistema(temporal_).constData());
        cerrar(descriptor_);
        descriptor_ = -1;
    }
    // Cleared also when no descriptor was open, as after a failed open.
    temporal_.clear();
}

bool EscribirArchivoSeguro(const QString& destino, const QByteArray& contenido, QString* error) {
    EscrituraSegura e(destino);
    bool bien = e.Abrir();
    if (bien) {
        // The write's answer is not checked here: Salida keeps any failure, and Confirmar then
        // fails.
        e.Dispositivo().write(contenido);
        bien = e.Confirmar();
    }
    // The destructor discards whatever is left when Confirmar did not succeed.
    if (!bien && error) *error = e.Error();
    return bien;
}

int QuitarParcialesAbandonados(const QString& carpeta) {
    // An empty folder name removes nothing.
    if (carpeta.isEmpty()) return 0;
    const QDir dir(carpeta);
    int quitados = 0;
    const QStringList nombres = dir.entryList({QStringLiteral(".~*.parcial")},
                                              QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& n : nombres) {
        const QByteArray nombre = nombreSistema(dir.filePath(n));
        // Symbolic links are not listed, and O_NOFOLLOW refuses one put in place since the
        // listing. O_NONBLOCK keeps a FIFO with a matching name from blocking.
        const int fd = ::open(nombre.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat abierto {
        }, enCarpeta{};
        // A writer that is still running holds the lock.
        if (::fstat(fd, &abierto) == 0 && S_ISREG(abierto.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(nombre.constData(), &enCarpeta) == 0 &&
            enCarpeta.st_ino == abierto.st_ino && enCarpeta.st_dev == abierto.st_dev &&
            ::unlink(nombre.constData()) == 0)
            ++quitados;
        // Closing also releases any lock taken above.
        cerrar(fd);
    }
    return quitados;
}
