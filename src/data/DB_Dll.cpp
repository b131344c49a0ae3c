/*
 * Implements one database session: it keeps server, base, user, password, provider and extra
 * connection items, builds the connection string from them, and opens its Conexion (created on
 * first use by gCnn) through the server path, with a dialog and retries, or as a local file.
 * Statements and recordsets pass through the synonym translation and, on Oracle, the dictionary,
 * and a lost connection is reopened before a read is retried. gOpenFlag records whether the
 * session is usable. Failures end in TratamientoErrores, which asks the operator and appends a
 * line to the error log.
 */
#include "data/DB_Dll.h"
#include "data/ContextoDatos.h"
#include "data/DialectoOracle.h"
#include "data/Servidor.h"
#include "data/Sinonimos.h"
#include "data/TextosConsulta.h"
#include "platform/Pasos.h"
#include "platform/RegistroErrores.h"
#include "platform/Texto.h"
#include <QDir>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Every keyword test in this file is a case-insensitive substring search, so "motor=" also matches
// "Motor=pg;" and "DROP" matches inside any longer word.
bool contiene(const QString& texto, const QString& buscado) {
    return texto.contains(buscado, Qt::CaseInsensitive);
}

// Removes every "@Admin_" marker in any letter case; statements that are not mapped through the
// synonyms lose the marker here instead.
QString quitarMarcaAdmin(QString texto) {
    return texto.remove(QStringLiteral("@Admin_"), Qt::CaseInsensitive);
}

// These two error numbers count as a lost connection, which makes AbrirRecordset reconnect and
// retry instead of going straight to TratamientoErrores.
bool esPerdidaDeConexion(const ErrorVq& e) {
    return e.numero == NumeroError::FalloGeneral || e.numero == NumeroError::ConexionInvalida;
}

} // namespace

DB_Dll::DB_Dll(ContextoDatos& contexto) : ctx_(contexto) {}
DB_Dll::~DB_Dll() = default;

// The Conexion is owned by this session and made on first call. A local file named without folder
// is then looked for in the application folder, and the engine's lock waits are routed to the
// operator's progress window through this session's callbacks.
Conexion& DB_Dll::gCnn() {
    if (!cnn_) {
        cnn_ = std::make_unique<Conexion>();
        cnn_->carpetaArchivos = ctx_.entorno.CarpetaAplicacion();
        cnn_->alEsperar = [this] { return esperarBloqueo(); };
        cnn_->alTerminarEspera = [this] { terminarEspera(); };
    }
    return *cnn_;
}

// The progress window is opened only on the first call of a wait; esperando_ marks it open. Later
// calls only advance it. The answer of AvanzarProgreso is negated, so a true answer from it tells
// the connection to stop waiting.
bool DB_Dll::esperarBloqueo() {
    Operador& op = ctx_.operador;
    if (!esperando_) {
        op.AbrirProgreso(QStringLiteral("Base de datos ocupada"), 1);
        esperando_ = true;
    }
    return !op.AvanzarProgreso(
        QStringLiteral("Otro usuario está grabando en la base de datos; esperando a que termine. "
                       "Cancelar deja de esperar."));
}

// Does nothing when no wait opened the progress window, so the connection may call it after any
// wait, including one that never reached esperarBloqueo.
void DB_Dll::terminarEspera() {
    if (!esperando_) return;
    esperando_ = false;
    ctx_.operador.CerrarProgreso();
}

// The specification is split into the bare server name and the extra items appended to the
// connection string, such as the Motor= and Puerto= items of the added engines.
void DB_Dll::AsignarServidor(const QString& especificacion) {
    gServidor = NombreServidor(especificacion);
    gExtended = ExtensionMotor(especificacion);
}

// A '#' in the server name selects the Oracle shape, with gDBName as Data Source. Otherwise
// gExtended is appended as it stands; e.g. server "h", base "d", user "u", password "p" and no
// extension give "PROVIDER=<pSQLOLEDB()>;Server=h;Database =d;UId=u;Pwd=p;".
QString DB_Dll::ArmarCadenaConexion() const {
    if (gServidor.contains(QLatin1Char('#')))
        return QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + gDBName +
               QStringLiteral(";User Id=") + gUsuario + QStringLiteral(";Password=") +
               gUserPassWord + QStringLiteral(";");
    return QStringLiteral("PROVIDER=") + pSQLOLEDB() + QStringLiteral(";") +
           QStringLiteral("Server=") + gServidor + QStringLiteral(";") +
           QStringLiteral("Database =") + gDBName + QStringLiteral(";") + QStringLiteral("UId=") +
           gUsuario + QStringLiteral(";") + QStringLiteral("Pwd=") + gUserPassWord +
           QStringLiteral(";") + gExtended;
}

// ---------------------------------------------------------------------------------------------
// Connection opening

bool DB_Dll::pedirParametros() {
    // The dialog starts from the session's current values. On acceptance they are replaced by the
    // answers and the server is assigned again; on cancel nothing but gOpenFlag changes.
    DatosAcceso datos;
    datos.base = gDBName;
    datos.servidor = gServidor;
    datos.usuario = gUsuario;
    datos.clave = gUserPassWord;
    datos.plataforma = 0;
    // The engines we add keep their scheme (and port) in the dialog, so asking again after a
    // failed open does not lose them.
    const DatosCadena motor = LeerCadenaConexion(gExtended);
    // Only an extension that carries a Motor= item changes the dialog's platform; any other keeps
    // platform 0.
    if (contiene(gExtended, QStringLiteral("motor="))) {
        if (motor.motor == Motor::PostgreSQL) {
            // E.g. server "h" with port "5432" shows as "pg/h:5432"; without a port it shows as
            // "pg/h".
            datos.servidor =
                QStringLiteral("pg/") + gServidor +
                (motor.puerto.isEmpty() ? QString() : QStringLiteral(":") + motor.puerto);
            datos.plataforma = 2;
        } else if (motor.motor == Motor::SQLite) {
            datos.servidor = QStringLiteral("sqlite/") + gServidor;
            datos.plataforma = 3;
        }
    }
    // Without a dialog the request counts as cancelled, and so does a dialog that returns true but
    // leaves aceptar false.
    const bool aceptado = ctx_.dialogoAcceso && ctx_.dialogoAcceso(datos) && datos.aceptar;
    if (!aceptado) {
        gOpenFlag = false;
        return false;
    }
    gOpenFlag = true;
    gDBName = datos.base;
    gUsuario = datos.usuario;
    gUserPassWord = datos.clave;
    // For Oracle the extension is dropped and a '#' appended when missing, e.g. "orcl" becomes
    // "orcl#", so that ArmarCadenaConexion picks the Oracle shape.
    if (datos.plataforma == 1) {
        gServidor = datos.servidor;
        gExtended.clear();
        gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
        if (!gServidor.contains(QLatin1Char('#'))) gServidor += QLatin1Char('#');
    } else {
        // Entries after "ORACLE" are the engines we add: PostgreSQL, then SQLite.
        if (datos.plataforma == 2 && !datos.servidor.contains(QLatin1Char('/')))
            AsignarServidor(QStringLiteral("pg/") + datos.servidor);
        else if (datos.plataforma == 3 && !datos.servidor.contains(QLatin1Char('/')))
            AsignarServidor(QStringLiteral("sqlite/") + datos.servidor);
        else
            AsignarServidor(datos.servidor);
        // Before this, a PostgreSQL or SQLite entry without '/' gets its scheme prefixed, while
        // one already holding '/' (as the dialog was filled above) passes as is, so the prefix is
        // never doubled. The engine itself is named by the Motor= item, not by the provider.
        gProveedor = pSQLOLEDB();
    }
    return true;
}

// The cursor location must be set before Abrir, which opens with gConnString.
void DB_Dll::abrirConexion(int lCursor) {
    Conexion& cn = gCnn();
    cn.CursorLocation = lCursor;
    cn.Abrir(gConnString);
}

// Without ValidaAdmin the user is administrator at once. An empty base name or a missing
// TA_USUARIOS table (checked through the main session) returns with gEsAdmin unchanged. The
// default base is set first so that the table check looks in that base.
void DB_Dll::validarAdministrador(bool ValidaAdmin, bool MuestraError) {
    if (!ValidaAdmin) {
        gEsAdmin = true;
        return;
    }
    if (gDBName.trimmed().isEmpty()) return;
    gCnn().AsignarBaseDefecto(gDBName);
    if (!ctx_.Principal().ExisteTablaDB(QStringLiteral("TA_USUARIOS"))) return;
    if (!MuestraError) {
        gEsAdmin = true;
        return;
    }
    const QVariant v =
        DatosTabla(QStringLiteral("ta_usuarios"), gUsuario, QStringLiteral("Administrador"),
                   QStringLiteral("nombre"), 8, QString(), true, false);
    // The Administrador column may hold a number or a word: "1" or " TRUE" make the user
    // administrator, "0" or "false" do not.
    gEsAdmin = LeerNumero(v.toString()) == 1 ||
               v.toString().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void DB_Dll::OpenServerADODB(bool PideParametrosSQL, int lCursor, const QString& ConnString,
                             bool ValidaAdmin, bool MuestraError) {
    // Set at the start; every failure path below clears it or sets it from the connection's state.
    gOpenFlag = true;
    bool reintento3705 = false;
    if (gProveedor.isEmpty()) gProveedor = QStringLiteral("SQLOLEDB");
    // A given string that is blank counts as none, and the string is then built from the session's
    // fields.
    if (!ConnString.trimmed().isEmpty())
        gConnString = ConnString;
    else
        gConnString = ArmarCadenaConexion();
    // Asking for parameters overrides any given string with one built from the answers; a cancel
    // returns with gOpenFlag already cleared by pedirParametros.
    if (PideParametrosSQL) {
        if (!pedirParametros()) return;
        gConnString = ArmarCadenaConexion();
    }

    // Step 5 opens and step 6 checks the administrator. paso is not reset by a retry, so the loop
    // resumes at the step that failed.
    int paso = 5;
    while (paso <= 6) {
        try {
            if (paso == 5)
                abrirConexion(lCursor);
            else
                validarAdministrador(ValidaAdmin, MuestraError);
            ++paso;
        } catch (const ExcepcionVq& ex) {
            const ErrorVq& e = ex.error;
            // An already-open connection (3705) is handled only once: it is closed, with any error
            // of the close ignored, and the same step runs again. A second 3705 takes the ordinary
            // error path.
            if (e.numero == NumeroError::ObjetoAbierto && !reintento3705) {
                reintento3705 = true;
                try {
                    gCnn().Cerrar();
                } catch (const ExcepcionVq&) {
                }
                continue;
            }
            // Without MuestraError any failure is silent: the session is marked closed and nothing
            // is shown.
            if (!MuestraError) {
                gOpenFlag = false;
                return;
            }
            // When the connection recorded errors, the first one is shown with its state, numbers
            // and hints, with passwords hidden by OcultarClaves. The hints name the main session's
            // server and user, even when this is another session.
            if (!gCnn().Errores.isEmpty()) {
                const ErrorVq& primero = gCnn().Errores.first();
                DB_Dll& principal = ctx_.Principal();
                const QString texto =
                    QStringLiteral(" Estado de Sql: ") + primero.estadoSql + QStringLiteral("\r") +
                    QStringLiteral("Numero de Error: ") + QString::number(primero.numero) +
                    QStringLiteral("\r") + QStringLiteral("Descripcion: ") +
                    OcultarClaves(primero.descripcion) + QStringLiteral("\r") +
                    QStringLiteral("Codigo Nativo: ") + QString::number(primero.nativo) +
                    QStringLiteral("\r") + kCrLf + QStringLiteral("Nombre de Proceso: ") +
                    ctx_.entorno.NombreEjecutable() + QStringLiteral("\r") + kCrLf + kCrLf +
                    QStringLiteral("1. Verifique el Usuario, contraseña y base de datos") + kCrLf +
                    QStringLiteral("2. Verifique el nombre del servidor, quizas necesite agregarle "
                                   "el nombre de la instancia, por ejemplo : ") +
                    principal.gServidor + QStringLiteral("\\ORVANTA") + kCrLf +
                    QStringLiteral("3. Verifique si el inicio de sesion para el usuario ") +
                    principal.gUsuario + QStringLiteral(" existe") + kCrLf + kCrLf + kCrLf +
                    QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
                const int r =
                    ctx_.operador.Mensaje(texto, Botones::SiNo | Botones::Critico,
                                          QStringLiteral(" Error de Conexion a Base de Datos"));
                // Yes clears the old errors and asks for the parameters again. Cancelling that
                // dialog returns with gOpenFlag false; accepting rebuilds the string and retries.
                if (r == Respuesta::Si) {
                    gCnn().Errores.clear();
                    if (!pedirParametros()) return;
                    gConnString = ArmarCadenaConexion();
                    continue;
                }
                gOpenFlag = false;
                return;
            }
            // With no recorded errors only the exception's text is shown. The flag then follows
            // the connection, so a failure in step 6 after a good open leaves the session open.
            ctx_.operador.Mensaje(OcultarClaves(e.descripcion), Botones::Aceptar, QString());
            // The session is open only when its connection is.
            gOpenFlag = gCnn().Abierta();
            return;
        }
    }
}

// Runs in order: a five-second time-out, a close that tolerates an already closed connection
// (3704), a reopen with the connection's own string, and the flag. A general failure aborts
// without a message; any other error goes to TratamientoErrores, whose answer is returned to
// EjecutarPasos.
void DB_Dll::ReintentaConectar() {
    gOpenFlag = false;
    Conexion& cn = gCnn();
    const bool completo =
        EjecutarPasos({[&] { cn.CommandTimeout = 5; },
                       [&] {
                           try {
                               cn.Cerrar();
                           } catch (const ExcepcionVq& e) {
                               if (e.error.numero != NumeroError::ObjetoCerrado) throw;
                           }
                       },
                       [&] { cn.Abrir(cn.ConnectionString); }, [&] { gOpenFlag = true; }},
                      [&](const ErrorVq& e) {
                          gOpenFlag = false;
                          if (e.numero == NumeroError::FalloGeneral) return Respuesta::Abortar;
                          return TratamientoErrores(e, -1, QStringLiteral("AbrirRecordset"));
                      });
    if (!completo) gOpenFlag = false;
    // The session's time-out is restored only after a successful reopen; after a failure the
    // connection keeps the five seconds.
    if (gOpenFlag) cn.CommandTimeout = ctx_.sesion.gTimeOut;
}

void DB_Dll::OpenLocalADODB(const QString& ConnString, const QString& CadenaID,
                            const QString& CadenaPWD) {
    // Loops until the file opens or the operator gives up. An empty base name asks for a file
    // first, and cancelling that choice returns with gOpenFlag unchanged.
    for (;;) {
        if (gDBName.trimmed().isEmpty()) {
            const auto archivo = ctx_.operador.ElegirArchivo(
                QStringLiteral("Buscar Base de Datos"),
                QStringLiteral("Base de Datos de Microsoft Access |*.MDB"));
            if (!archivo) return;
            gDBName = *archivo;
        }
        // Without a given string one is built whose user and password items are named by the
        // caller, e.g. CadenaID "UID" and CadenaPWD "PWD" give "...;UID=u;PWD=p;".
        const QString cadena =
            !ConnString.isEmpty()
                ? ConnString
                : QStringLiteral("PROVIDER=") + gProveedor + QStringLiteral(";") +
                      QStringLiteral("Data Source =") + gDBName + QStringLiteral(";") + CadenaID +
                      QStringLiteral("=") + gUsuario + QStringLiteral(";") + CadenaPWD +
                      QStringLiteral("=") + gUserPassWord + QStringLiteral(";") + gExtended;
        try {
            // A local database is our embedded engine's file.
            QString local = cadena;
            // A string without a Motor= item is opened as SQLite, but gConnString keeps the string
            // without the added item.
            if (!contiene(local, QStringLiteral("motor=")))
                local += QStringLiteral(";Motor=sqlite;");
            gCnn().Abrir(local);
            gConnString = cadena;
            gOpenFlag = true;
            return;
        } catch (const ExcepcionVq& e) {
            // Only a general failure of a built string asks for the file again; with a given
            // string, or on any other error, the number and text are shown and the session stays
            // closed.
            if (e.error.numero == NumeroError::FalloGeneral && ConnString.isEmpty()) {
                // File missing, locked or not valid: ask for it again.
                gDBName.clear();
                continue;
            }
            ctx_.operador.Mensaje(QString::number(e.error.numero) + QStringLiteral(" ") +
                                      OcultarClaves(e.error.descripcion),
                                  Botones::Critico, QString());
            gOpenFlag = false;
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Recordsets and statements

bool DB_Dll::EsOracle() const {
    // False until the connection exists. It reads the connection's own string, whereas ORACLE_Dicc
    // below reads gConnString.
    return cnn_ && contiene(cnn_->ConnectionString, QStringLiteral("ORACLE"));
}

// The session's administrator flag, the confidentiality setting and the executable's name decide
// the translation.
QString DB_Dll::SS_TSinonimos(const QString& SentenciaSQL) const {
    return ::SS_TSinonimos(SentenciaSQL, gEsAdmin, ctx_.config.SS_Confidencialidad,
                           ctx_.entorno.NombreEjecutable());
}

// The statement passes untouched unless gConnString mentions ORACLE.
QString DB_Dll::ORACLE_Dicc(const QString& SentenciaSQL) const {
    if (!contiene(gConnString, QStringLiteral("ORACLE"))) return SentenciaSQL;
    return ::ORACLE_Dicc(SentenciaSQL);
}

// Two silent attempts come first. After that, each failure asks the operator, where No ends the
// process through FinalizarProceso(0), and the loop ends only when a reconnection succeeds.
bool DB_Dll::reconectarTrasPerdida() {
    ReintentaConectar();
    if (gOpenFlag) return true;
    ReintentaConectar();
    while (!gOpenFlag) {
        DB_Dll& principal = ctx_.Principal();
        const QString texto =
            kCrLf + kCrLf + kCrLf + QStringLiteral("Se perdio la conexion con la base de datos ") +
            principal.gDBName + kCrLf + QStringLiteral(" Servidor ") + principal.gServidor + kCrLf +
            kCrLf + QStringLiteral("Elija SI para reintentar conectarse") + kCrLf +
            QStringLiteral("Elija NO para cerrar la aplicacion") + kCrLf + kCrLf + kCrLf;
        const int r = ctx_.operador.Mensaje(texto, Botones::SiNo | Botones::Critico,
                                            QStringLiteral("AVISO AL OPERADOR"));
        if (r != Respuesta::Si) ctx_.operador.FinalizarProceso(0);
        ReintentaConectar();
    }
    return true;
}

// The caller's SentenciaSQL is replaced by its synonym translation, so the caller sees the
// translated text afterwards. The Oracle dictionary applies only when ConvOracle is set and the
// active connection's string mentions ORACLE.
void DB_Dll::AbrirRecordset(QString& SentenciaSQL, Recordset& Lrcs, Conexion* Conexionactiva,
                            int CursorType, int LockType, int /*Options*/, bool ConvOracle) {
    int reintentos = 1;
    Conexion* cn = Conexionactiva ? Conexionactiva : &gCnn();
    EjecutarPasos({[&] { CierraRecordset(Lrcs); },
                   [&] { SentenciaSQL = SS_TSinonimos(SentenciaSQL); },
                   [&] {
                       const QString& cadena = cn->ConnectionString;
                       const bool oracle =
                           cadena.indexOf(QLatin1String("ORACLE"), 0, Qt::CaseInsensitive) > 0;
                       const QString texto =
                           (oracle && ConvOracle) ? ::ORACLE_Dicc(SentenciaSQL) : SentenciaSQL;
                       Lrcs.Abrir(texto, *cn, CursorType, LockType);
                   }},
                  [&](const ErrorVq& e) {
                      // A lost connection counts only when gCnn() recorded errors. reintentos
                      // starts at 1, so the first loss reconnects and answers Reintentar (2 < 3);
                      // a second loss reconnects, reaches 3 and falls through to
                      // TratamientoErrores.
                      if (esPerdidaDeConexion(e) && !gCnn().Errores.isEmpty()) {
                          reconectarTrasPerdida();
                          ++reintentos;
                          if (reintentos < 3) return Respuesta::Reintentar;
                      }
                      return TratamientoErrores(e, -1, QStringLiteral("AbrirRecordset"));
                  });
}

void DB_Dll::CierraRecordset(Recordset& LrcsTemp) {
    EjecutarPasos({[&] {
                      // A closed recordset is left alone; a row still being edited is cancelled
                      // before the close.
                      if (!LrcsTemp.Abierto()) return;
                      if (LrcsTemp.EnEdicion()) LrcsTemp.CancelUpdate();
                      LrcsTemp.Cerrar();
                  }},
                  [&](const ErrorVq& e) {
                      return TratamientoErrores(e, -1, QStringLiteral("CierraRecordset"));
                  });
}

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long* RecordsAffected, Recordset* Lrcs) {
    // Only a text holding both DROP and CREATE, and neither DELETE nor @ADMIN_, is mapped through
    // the synonyms; e.g. "DROP VIEW v CREATE VIEW v AS ..." is mapped, while "SELECT * FROM
    // @Admin_T" only loses the marker. The caller's text is changed in place.
    const bool mapear = contiene(SentenciaSQL, QStringLiteral("DROP")) &&
                        contiene(SentenciaSQL, QStringLiteral("CREATE")) &&
                        !contiene(SentenciaSQL, QStringLiteral("DELETE")) &&
                        !contiene(SentenciaSQL, QStringLiteral("@ADMIN_"));
    SentenciaSQL = mapear ? SS_TSinonimos(SentenciaSQL) : quitarMarcaAdmin(SentenciaSQL);
    long afectadas = 0;
    Conexion& cn = gCnn();
    // A truncation warning is read from the main session's connection and is ignored when the
    // statement mentions TRANS.
    const auto truncado = [&] {
        Conexion& principal = ctx_.Principal().gCnn();
        return !principal.Errores.isEmpty() && !contiene(SentenciaSQL, QStringLiteral("TRANS")) &&
               principal.Errores.first().nativo == CodigoNativo::Truncado;
    };
    try {
        // The Oracle path runs the text as a script of steps and clears it afterwards. Other
        // engines return a result, which goes into Lrcs when one is given.
        if (EsOracle()) {
            ejecutaScriptOracle(SentenciaSQL, &afectadas);
        } else {
            Resultado r = cn.Ejecutar(SentenciaSQL, &afectadas);
            if (Lrcs) Lrcs->Adoptar(std::move(r), &cn, SentenciaSQL);
        }
        // A truncation warning on a statement that ran is not an error.
        Conexion& principal = ctx_.Principal().gCnn();
        // Only a list of one or two errors whose first is a truncation is cleared.
        if (principal.Errores.size() >= 1 && principal.Errores.size() <= 2 && truncado())
            principal.Errores.clear();
    } catch (const ExcepcionVq&) {
        // The failure stays in the connection's error list for the caller to see (a truncation
        // that stopped the statement included: nothing was written).
    }
    // Written on failure as well, with whatever had been counted; the caller learns of a failure
    // only through gCnn().Errores.
    if (RecordsAffected) *RecordsAffected = afectadas;
}

void DB_Dll::EjecutaConsultaRSQL(QString& SentenciaSQL, long* RecordsAffected, Recordset* Lrcs) {
    EjecutaConsultaSQL(SentenciaSQL, RecordsAffected, Lrcs);
    Conexion& cn = gCnn();
    // EjecutaConsultaSQL never raises, so the outcome is read from the first recorded error.
    if (cn.Errores.isEmpty()) return;
    const ErrorVq& e = cn.Errores.first();
    static const long silenciosos[] = {NumeroError::FalloGeneral, -2147217873, -2147217865,
                                       -2147217900};
    // The listed numbers, and any statement mentioning TRANS, fail without a message.
    for (long n : silenciosos)
        if (e.numero == n) return;
    if (contiene(SentenciaSQL, QStringLiteral("TRANS"))) return;
    ctx_.operador.Mensaje(OcultarClaves(e.descripcion), Botones::Critico,
                          QStringLiteral("Aviso al operador!!!"));
}

void DB_Dll::Ejecutar(const QString& sentencia, long* RecordsAffected) {
    // A copy, so the caller's text is not rewritten by the translation.
    QString s = sentencia;
    EjecutaConsultaSQL(s, RecordsAffected);
}

void DB_Dll::ejecutaScriptOracle(QString& Script, long* RecordsAffected) {
    Conexion& cn = gCnn();
    // Transaction markers become the connection's transaction calls. Each statement's count is
    // added to *RecordsAffected, which the caller must have zeroed. An exception stops the script
    // there and leaves Script as it was.
    for (const PasoScript& paso : PartirScriptOracle(Script)) {
        switch (paso.tipo) {
        case PasoScript::Iniciar:
            cn.IniciarTransaccion();
            break;
        case PasoScript::Confirmar:
            cn.ConfirmarTransaccion();
            break;
        case PasoScript::Revertir:
            cn.RevertirTransaccion();
            break;
        case PasoScript::Ejecutar: {
            long n = 0;
            cn.Ejecutar(paso.sentencia, &n);
            if (RecordsAffected) *RecordsAffected += n;
            break;
        }
        }
    }
    Script.clear();
    // A lone error numbered 265929 is dropped from the list after a complete run.
    if (cn.Errores.size() == 1 && cn.Errores.first().numero == 265929) cn.Errores.clear();
}

// ---------------------------------------------------------------------------------------------
// Lookups

int DB_Dll::mensajeExistencia(const ErrorVq& e) {
    // Offers Abort, Retry and Ignore, with passwords hidden by OcultarClaves.
    return ctx_.operador.Mensaje(OcultarClaves(e.descripcion),
                                 Botones::AbortarReintentarIgnorar | Botones::Critico,
                                 QStringLiteral("Aviso al Operador"));
}

bool DB_Dll::existeEnTabla(const QString& texto, Recordset* Lrcs, bool SoloLectura, bool traducir,
                           Conexion& conexion) {
    bool resultado = false;
    EjecutarPasos({[&] {
                      // Without a recordset a temporary one opens with cursor 0 and lock 1 and is
                      // closed after the test. Only this path applies the Oracle dictionary when
                      // traducir is set.
                      if (!Lrcs) {
                          Recordset rs;
                          rs.Abrir(traducir ? ORACLE_Dicc(texto) : texto, conexion, 0, 1);
                          resultado = !rs.Eof();
                          rs.Cerrar();
                      } else {
                          // The caller's recordset is reopened with its own cursor and lock unless
                          // SoloLectura, and is left open on the found row for the caller to read.
                          Lrcs->Cerrar();
                          const int cursor = SoloLectura ? 0 : Lrcs->CursorType;
                          const int bloqueo = SoloLectura ? 1 : Lrcs->LockType;
                          Lrcs->Abrir(texto, conexion, cursor, bloqueo);
                          resultado = !Lrcs->Eof();
                      }
                  }},
                  [&](const ErrorVq& e) {
                      const int r = mensajeExistencia(e);
                      // Retry and Ignore keep the result as it stands; any other answer reports
                      // the row as absent.
                      if (r != Respuesta::Reintentar && r != Respuesta::Ignorar) resultado = false;
                      return r;
                  });
    return resultado;
}

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           Recordset* Lrcs, const QVariant& Tipodato, const QString& Condicion,
                           bool SoloLectura) {
    // The text goes through the synonyms and runs on this session's connection.
    const QString texto =
        SS_TSinonimos(TextoExisteEnTabla(Tabla, ValorBuscado, Campo, Tipodato, Condicion));
    return existeEnTabla(texto, Lrcs, SoloLectura, true, gCnn());
}

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado,
                             const QString& Campo, Recordset* Lrcs, const QVariant& Tipodato,
                             const QString& Condicion, bool SoloLectura) {
    // No synonyms and no dictionary: the text runs on the main session's connection, whichever
    // session this is.
    const QString texto = TextoExisteEnTablaST(Tabla, ValorBuscado, Campo, Tipodato, Condicion);
    return existeEnTabla(texto, Lrcs, SoloLectura, false, ctx_.Principal().gCnn());
}

QVariant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado,
                            const QString& CampoDevuelto, const QString& Campo,
                            const QVariant& Tipodato, const QString& Condicion, bool UsaTrim,
                            bool IgnoraError) {
    QVariant resultado;
    Recordset rs;
    QString texto;
    EjecutarPasos(
        {[&] { texto = TextoDatosTabla(Tabla, ValorBuscado, Campo, Tipodato, Condicion, UsaTrim); },
         [&] { AbrirRecordset(texto, rs, nullptr, 0, 1, -1, true); },
         [&] {
             // A closed session or recordset leaves the result an invalid QVariant, unlike the
             // empty string of a missing row; a NULL value also reads as text through ValorNoNulo.
             if (!gOpenFlag || !rs.Abierto()) return;
             if (rs.Eof())
                 resultado = QString();
             else
                 resultado = ValorNoNulo(rs.Valor(CampoDevuelto)).toString();
         },
         [&] { rs.Cerrar(); }},
        [&](const ErrorVq& e) {
            // With IgnoraError any failure gives an empty string and aborts the remaining steps
            // without a message.
            if (IgnoraError) {
                resultado = QString();
                return Respuesta::Abortar;
            }
            return mensajeExistencia(e);
        });
    return resultado;
}

QVariant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo,
                             const std::optional<QString>& Condicion) {
    std::optional<QString> condicion = Condicion;
    // Runs at most twice; no rows give an invalid QVariant.
    for (;;) {
        Recordset rs;
        rs.Abrir(ORACLE_Dicc(TextoBuscaMaximo(QueTabla, QueCampo, condicion)), gCnn(), 0, 1);
        if (rs.Eof()) return QVariant();
        const QString mayor = ValorNoNulo(rs.Valor(QStringLiteral("MAYOR"))).toString();
        // In V_MA_ARTICULOS a maximum beginning with '0' is searched again without such codes;
        // e.g. with no condition the second query gets " substring(ltrim(idarticulo),1,1)<>'0'",
        // and with condition "c" it gets "c and substring(...)<>'0'".
        if (QueTabla.compare(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0 &&
            mayor.trimmed().startsWith(QLatin1Char('0'))) {
            const QString excluir = QStringLiteral("substring(ltrim(idarticulo),1,1)<>'0'");
            // The exclusion is already in the condition, so the value is returned as text rather
            // than searching again.
            if (condicion && condicion->contains(excluir)) return mayor;
            condicion = (!condicion || condicion->isEmpty())
                            ? QStringLiteral(" ") + excluir
                            : *condicion + QStringLiteral(" and ") + excluir;
            continue;
        }
        // Tipo 7 returns the text as read; any other or absent type returns it as a number.
        if (Tipo.isValid() && Tipo.toInt() == 7) return mayor;
        return LeerNumero(mayor);
    }
}

QVariant DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QVariant&,
                             const std::optional<QString>& Condicion) {
    Recordset rs;
    // The type argument is ignored; the minimum is always returned as a number, and no rows give
    // an invalid QVariant.
    rs.Abrir(ORACLE_Dicc(TextoBuscaMinimo(QueTabla, QueCampo, Condicion)), gCnn(), 0, 1);
    if (rs.Eof()) return QVariant();
    return LeerNumero(ValorNoNulo(rs.Valor(QStringLiteral("MENOR"))).toString());
}

QVariant DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo,
                                   const QVariant&, const QString& Condicion) {
    Recordset rs;
    rs.Abrir(ORACLE_Dicc(TextoBuscaUltimoCodigo(QueTabla, QueCampo, Condicion)), gCnn(), 0, 1);
    // No rows give 0.0 rather than an invalid QVariant, so the caller can add to it.
    if (rs.Eof()) return 0.0;
    return LeerNumero(ValorNoNulo(rs.Valor(QStringLiteral("MAYOR"))).toString());
}

// ---------------------------------------------------------------------------------------------
// Schema checks

bool DB_Dll::ExisteTablaDB(const QString& Tabla) {
    bool existe = false;
    EjecutarPasos({[&] {
                      const QString buscada = Tabla.trimmed();
                      for (const QString& t : gCnn().Tablas()) {
                          // Only the part after the last dot is compared, ignoring case and
                          // spaces, so "dbo.TA_USUARIOS" matches "ta_usuarios ".
                          const QString nombre = t.section(QLatin1Char('.'), -1).trimmed();
                          if (nombre.compare(buscada, Qt::CaseInsensitive) == 0) {
                              existe = true;
                              return;
                          }
                      }
                  }},
                  [&](const ErrorVq& e) {
                      return ctx_.Principal().TratamientoErrores(e, -1,
                                                                 QStringLiteral("VerificaCampos"));
                  });
    return existe;
}

bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo) {
    // When the main session's provider is Oracle every column counts as present without looking.
    if (contiene(ctx_.Principal().gProveedor, QStringLiteral("ORACLE"))) return true;
    bool existe = false;
    EjecutarPasos({[&] {
                      // A missing table gives no columns, so the answer is false.
                      for (const QString& c : gCnn().Columnas(Tabla))
                          if (c.trimmed().compare(Campo.trimmed(), Qt::CaseInsensitive) == 0) {
                              existe = true;
                              return;
                          }
                  }},
                  [&](const ErrorVq& e) {
                      return ctx_.Principal().TratamientoErrores(e, -1,
                                                                 QStringLiteral("VerificaCampos"));
                  });
    return existe;
}

void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo,
                      bool PermiteNulos, const std::optional<QString>& ValorDefault) {
    EjecutarPasos({[&] {
                      // Engine failures are caught inside EjecutaConsultaSQL and left in
                      // gCnn().Errores, so they do not reach the handler here.
                      QString s = TextoAddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
                      EjecutaConsultaSQL(s);
                  }},
                  [&](const ErrorVq& e) {
                      return ctx_.Principal().TratamientoErrores(e, -1,
                                                                 QStringLiteral("errAddField"));
                  });
}

bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar,
                        const QString& Tipo, bool PermiteNulos,
                        const std::optional<QString>& ValorDefault) {
    // Adds the column only when the table exists, the column is absent and Agregar is set. The
    // answer is true in every case, added or not.
    if (ExisteTablaDB(Tabla) && !ExisteCampoDB(Tabla, Campo) && Agregar)
        AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Error treatment

int DB_Dll::TratamientoErrores(const ErrorVq& CodErr, int Botones, const QString& Rutina) {
    // Number 0 is no error: nothing is shown or logged and 0 is returned.
    if (CodErr.numero == 0) return 0;
    QString carpeta = ctx_.entorno.CarpetaAplicacion();
    if (!carpeta.endsWith(QLatin1Char('/'))) carpeta += QLatin1Char('/');
    // gLogErr, when set, replaces the default VQERR.LOG in the application folder.
    const QString archivo = gLogErr.isEmpty() ? carpeta + QStringLiteral("VQERR.LOG") : gLogErr;
    const QString mensaje = OcultarClaves(MensajeDeError(CodErr));
    // A null Rutina adds nothing, but an empty non-null one adds " - "; e.g. origin "X" with
    // "AbrirRecordset" gives the title "X - AbrirRecordset Aviso al operador!!! - 5 ".
    const QString textoRutina = Rutina.isNull() ? QString() : QStringLiteral(" - ") + Rutina;
    const QString titulo =
        CodErr.origen + textoRutina + QStringLiteral(" Aviso al operador!!! - 5 ");
    // A negative Botones selects Abort, Retry and Ignore with the critical icon.
    const int botones =
        Botones >= 0 ? Botones : (Botones::AbortarReintentarIgnorar | Botones::Critico);
    const int respuesta = ctx_.operador.Mensaje(mensaje, botones, titulo);
    // The masked message is logged with the operator's answer, which is then returned to the
    // caller's step runner.
    AnexarRegistroError(archivo,
                        LineaRegistroError(ctx_.entorno.Ahora(), Rutina, mensaje, respuesta));
    return respuesta;
}
