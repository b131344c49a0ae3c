#pragma once
#include "data/Conexion.h"
#include "data/Recordset.h"
#include "platform/ErrorVq.h"
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class ContextoDatos;

// A database session: one object of this class and its open connection. The main session, the
// statistics session, the data sheet's session and the replication target are all of this class.
class DB_Dll {
public:
    explicit DB_Dll(ContextoDatos& contexto);
    ~DB_Dll();
    DB_Dll(const DB_Dll&) = delete;
    DB_Dll& operator=(const DB_Dll&) = delete;

    // Public members, in the family's order.
    bool gOpenFlag = false;
    bool gIgnoraPassWord = false;
    Conexion& gCnn();
    QVariant gCursorLocation;
    QString gProveedor;
    QString gDsn;
    QString gServidor;
    QString gDBName;
    QString gUsuario;
    bool gEsAdmin = false;
    QString gUserPassWord;
    QString gConnString;
    QString gExtended;
    QString gLogErr;
    bool ParametrosSQL = false;
    qint16 gVqTimeOut = 0;

    static QString pSQLOLEDB() { return QStringLiteral("SQLOLEDB"); }
    static QString pJETOLEDB40() { return QStringLiteral("Microsoft.Jet.OLEDB.4.0"); }
    static QString pJETOLEDB35() { return QStringLiteral("Microsoft.Jet.OLEDB.3.51"); }

    // Sets gServidor from a server text of the command line or the dialog: the host
    // (NombreServidor) and, for the engines named by a scheme ("sqlite/", "pg/"), the items of
    // gExtended that name them.
    void AsignarServidor(const QString& especificacion);

    // Connection opening.
    void OpenServerADODB(bool PideParametrosSQL, int lCursor, const QString& ConnString,
                         bool ValidaAdmin, bool MuestraError);
    void ReintentaConectar();
    void OpenLocalADODB(const QString& ConnString, const QString& CadenaID,
                        const QString& CadenaPWD);
    // The connection string built from the members (SQL Server or Oracle shape).
    QString ArmarCadenaConexion() const;

    // Recordsets and statements.
    void AbrirRecordset(QString& SentenciaSQL, Recordset& Lrcs, Conexion* Conexionactiva = nullptr,
                        int CursorType = 0, int LockType = 1, int Options = -1,
                        bool ConvOracle = true);
    void CierraRecordset(Recordset& LrcsTemp);
    void EjecutaConsultaSQL(QString& SentenciaSQL, long* RecordsAffected = nullptr,
                            Recordset* Lrcs = nullptr);
    void EjecutaConsultaRSQL(QString& SentenciaSQL, long* RecordsAffected = nullptr,
                             Recordset* Lrcs = nullptr);
    // Convenience for statements held in temporaries.
    void Ejecutar(const QString& sentencia, long* RecordsAffected = nullptr);

    // Synonyms and dialect.
    QString SS_TSinonimos(const QString& SentenciaSQL) const;
    QString ORACLE_Dicc(const QString& SentenciaSQL) const;
    bool EsOracle() const;

    // Lookups.
    bool ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                       Recordset* Lrcs = nullptr, const QVariant& Tipodato = QVariant(),
                       const QString& Condicion = QString(), bool SoloLectura = true);
    bool ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                         Recordset* Lrcs = nullptr, const QVariant& Tipodato = QVariant(),
                         const QString& Condicion = QString(), bool SoloLectura = true);
    QVariant DatosTabla(const QString& Tabla, const QString& ValorBuscado,
                        const QString& CampoDevuelto, const QString& Campo,
                        const QVariant& Tipodato = QVariant(), const QString& Condicion = QString(),
                        bool UsaTrim = true, bool IgnoraError = false);
    QVariant BuscaMaximo(const QString& QueTabla, const QString& QueCampo,
                         const QVariant& Tipo = QVariant(),
                         const std::optional<QString>& Condicion = std::nullopt);
    QVariant BuscaMinimo(const QString& QueTabla, const QString& QueCampo,
                         const QVariant& Tipo = QVariant(),
                         const std::optional<QString>& Condicion = std::nullopt);
    QVariant BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo,
                               const QVariant& Tipo = QVariant(),
                               const QString& Condicion = QString());

    // Schema checks.
    bool ExisteTablaDB(const QString& Tabla);
    bool ExisteCampoDB(const QString& Tabla, const QString& Campo);
    void AddField(const QString& Tabla, const QString& Campo, const QString& Tipo,
                  bool PermiteNulos, const std::optional<QString>& ValorDefault = std::nullopt);
    bool VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo,
                    bool PermiteNulos, const std::optional<QString>& ValorDefault = std::nullopt);

    // Error treatment: shows the error, logs it, returns the answer (0 when there is no error).
    // `Botones` < 0 means omitted; a null `Rutina` means omitted.
    int TratamientoErrores(const ErrorVq& CodErr, int Botones = -1,
                           const QString& Rutina = QString());
    QString ArchivoErrores() const { return gLogErr; }
    void ArchivoErrores(const QString& archivo) { gLogErr = archivo; }

private:
    bool pedirParametros();
    void abrirConexion(int lCursor);
    void validarAdministrador(bool ValidaAdmin, bool MuestraError);
    bool reconectarTrasPerdida();
    int mensajeExistencia(const ErrorVq& e);
    void ejecutaScriptOracle(QString& Script, long* RecordsAffected);
    bool existeEnTabla(const QString& texto, Recordset* Lrcs, bool SoloLectura, bool traducir,
                       Conexion& conexion);
    // While the engine waits for another session's lock: a progress display that says so and
    // lets the person give up (false).
    bool esperarBloqueo();
    void terminarEspera();
    bool esperando_ = false;

    ContextoDatos& ctx_;
    std::unique_ptr<Conexion> cnn_;
};
