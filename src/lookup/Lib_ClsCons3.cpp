/*
 * Implements the process-wide lookup object and the context accessor that makes it. ConsultaSearch
 * runs its work as steps: it wraps the condition, reads the row limit, builds the statement from a
 * ready SELECT, from the site's definitions file or from the table's own columns, then shows the
 * list or tree dialog; the dialog's answer is copied into ValorDevuelto, Valores and Cantidades,
 * and the per-search settings are cleared at the end. The option menus and the text-file lookup
 * reuse the list dialog with a single column through mostrarOpciones.
 */
#include "lookup/Lib_ClsCons3.h"
#include "data/DB_Dll.h"
#include "lookup/ArchivoConsultas.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "lookup/SentenciaConsulta.h"
#include "platform/Citas.h"
#include "platform/Codificacion.h"
#include "platform/Pasos.h"
#include "platform/RegistroErrores.h"
#include "platform/Texto.h"
#include "startup/ClavesConfiguracion.h"
#include "startup/Contexto.h"
#include "startup/MostrarError.h"
#include "startup/ValoresCompartidos.h"
#include <QApplication>
#include <QFile>
#include <QStringDecoder>
#include <memory>

namespace {

// A blank setting becomes the number 0; any other text is kept as configured for the list dialog
// to turn into a colour.
QVariant colorStock(Contexto& ctx, const QString& clave) {
    const QString valor = Cfg(ctx, clave).trimmed();
    return valor.isEmpty() ? QVariant(0) : QVariant(valor);
}

// Text of a family file: UTF-8 when it reads as such, otherwise the family's single-byte code page.
QString textoDeArchivo(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The whole buffer is decoded first; a single invalid sequence anywhere sends the whole file
    // through the code page decoder.
    const QString texto = utf8(bytes);
    return utf8.hasError() ? DecodificarCp1252(bytes) : texto;
}

} // namespace

std::unique_ptr<ObjetoConsultas> CrearConsultas(Contexto& ctx) {
    return std::make_unique<Lib_ClsCons3>(ctx);
}

Lib_ClsCons3& ConsultasDe(Contexto& ctx) {
    // A factory already set on the context is kept, so a context configured to make another type
    // keeps making it.
    if (!ctx.crearConsultas) ctx.crearConsultas = CrearConsultas;
    auto* consultas = dynamic_cast<Lib_ClsCons3*>(ctx.Consultas());
    // qFatal ends the process, so callers can rely on getting a Lib_ClsCons3 reference.
    if (!consultas) qFatal("El objeto de consultas del contexto no es Lib_ClsCons3");
    return *consultas;
}

// Turns definitions on unconditionally; whether they are used also depends on the file existing at
// search time.
void Lib_ClsCons3::AsignarDefiniciones(const QString& cadenaConexion,
                                       const QString& rutaDefiniciones) {
    gConnString = cadenaConexion;
    gUsarMascarasConsultas = true;
    gRutaMascaraConsultas = rutaDefiniciones;
}

Lib_ClsCons3::Lib_ClsCons3(Contexto& ctx) : ctx_(ctx) {
    // Each setting is read in its own step, so a failing read is handled by IgnorarTodo and the
    // member keeps its default value.
    EjecutarPasos({[&] { MuestraStock = Cfg(ctx_, QStringLiteral("MostrarStockenConsultas")); },
                   [&] { StkNivel1 = colorStock(ctx_, QStringLiteral("Stk_Nivel1")); },
                   [&] { StkNivel2 = colorStock(ctx_, QStringLiteral("Stk_Nivel2")); },
                   [&] { StkNivel3 = colorStock(ctx_, QStringLiteral("Stk_Nivel3")); },
                   [&] { StkNivel4 = colorStock(ctx_, QStringLiteral("Stk_Nivel4")); },
                   [&] {
                       // Compared whole and with case ignored, without trimming: "si" turns LIKE
                       // searches on, " SI" or "S" do not.
                       usaConsultaLike_ =
                           Cfg(ctx_, QStringLiteral("UsaConsultaLike"))
                               .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
                   }},
                  IgnorarTodo);
}

QString Lib_ClsCons3::ConsultaSearch(const QString& SQL, std::optional<QStringList>& Cmps,
                                     const QString& Clave, QString& CampoBusqueda, QString& Where,
                                     const QString& SentenciaOpcional, bool TreeView,
                                     const QString& ValoresDefault) {
    // Used when reading TopConsArt fails.
    QString limite = QStringLiteral("1000");
    QString sentencia;
    bool mostrar = true;
    EjecutarPasos(
        {[&] { Where = EnvolverCondicion(Where); },
         [&] { limite = LimiteFilas(Cfg(ctx_, QStringLiteral("TopConsArt"))); },
         [&] {
             // Any occurrence of SELECT, in any case, makes the text a ready statement.
             if (SQL.contains(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
                 sentencia = SentenciaDesdeSelect(SQL, Where);
                 return;
             }
             std::optional<DefinicionConsulta> definicion;
             // The definitions file is read only when enabled by AsignarDefiniciones and present
             // on disk; otherwise the table's own columns are used.
             if (gUsarMascarasConsultas && ExisteArchivo(gRutaMascaraConsultas))
                 definicion = BuscarConsulta(gRutaMascaraConsultas, SQL);
             if (!definicion) {
                 sentencia = sentenciaDeTabla(SQL, limite, CampoBusqueda, Where, SentenciaOpcional);
                 return;
             }
             // The file is edited by the site: only plain column names reach the statement.
             QStringList descartadas;
             // Only the kept columns reach the statement; the dropped ones are logged below and
             // the lookup goes on.
             definicion->columnas = ColumnasDeDefinicion(definicion->columnas, descartadas);
             if (!descartadas.isEmpty())
                 AnexarRegistroError(
                     CarpetaLogErrores(ctx_) + QStringLiteral("VQERR.LOG"),
                     LineaRegistroError(
                         ctx_.entorno.Ahora(), QStringLiteral("ConsultaSearch"),
                         QStringLiteral("La definición de la consulta de ") + SQL.trimmed() +
                             QStringLiteral(" tenía columnas que no son nombres de campo y se "
                                            "descartaron: ") +
                             CitasBreves(descartadas),
                         0));
             const auto armada =
                 SentenciaDesdeDefinicion(*definicion, limite, CampoBusqueda, Where);
             // With no statement from the definition, the person is told and no window is shown.
             if (armada) {
                 sentencia = *armada;
                 return;
             }
             mostrar = false;
             ctx_.operador.Mensaje(QStringLiteral("Debe configurar la consulta para esta tabla"),
                                   Botones::Informacion, QStringLiteral("Aviso al operador"));
         },
         [&] {
             // Reached after the statement step even when no statement was built; `mostrar` false
             // skips the dialog.
             if (!mostrar) return;
             if (TreeView)
                 mostrarArbol(sentencia);
             else
                 mostrarLista(sentencia, Clave, CampoBusqueda, Cmps, ValoresDefault);
         }},
        IgnorarTodo);
    // These are per-search settings: they are cleared after every search, shown or not, so each
    // caller sets them again right before the next one.
    CampoDevuelto.clear();
    Checks = false;
    Cmps.reset();
    // The shown statement lets callers tell whether a window was opened.
    return mostrar ? sentencia : QString();
}

QString Lib_ClsCons3::sentenciaDeTabla(const QString& SQL, const QString& limite,
                                       QString& CampoBusqueda, const QString& Where,
                                       const QString& SentenciaOpcional) {
    // An optional statement replaces the generated one, so the table is not read at all.
    if (!SentenciaOpcional.isEmpty()) return SentenciaOpcional;
    QStringList campos;
    // Tables with fixed columns skip reading the table; for the others one row is read just to
    // learn the field names.
    if (!TieneColumnasFijas(SQL)) {
        QString lectura = QStringLiteral("select top 1 * from ") + SQL;
        Recordset rs;
        DB_Dll& db = ctx_.Principal();
        db.AbrirRecordset(lectura, rs);
        for (int i = 0; i < rs.CantidadCampos(); ++i)
            campos << rs.Campo(i).nombre;
        db.CierraRecordset(rs);
    }
    // CampoBusqueda is passed by reference and may come back with the search column chosen from
    // the table.
    const QString columnas = ColumnasDeTabla(SQL, campos, CampoBusqueda);
    return SentenciaDeTabla(SQL, columnas, limite, CampoBusqueda, Where);
}

void Lib_ClsCons3::mostrarLista(const QString& sentencia, const QString& Clave,
                                const QString& CampoBusqueda, std::optional<QStringList>& Cmps,
                                const QString& ValoresDefault) {
    // A new dialog per search, owned here and destroyed when the method returns, after its answer
    // has been copied out.
    auto dialogo = std::make_unique<Lib_FrmCons3>(ctx_, QApplication::activeWindow());
    Lib_FrmCons3& d = *dialogo;
    d.StkNivel1 = StkNivel1;
    d.StkNivel2 = StkNivel2;
    d.StkNivel3 = StkNivel3;
    d.StkNivel4 = StkNivel4;
    d.MuestraStock = MuestraStock;
    d.CfgUsaConsultaLIKE = usaConsultaLike_;
    // Heading clicks and the first-column sort after loading only happen when the statement has no
    // ORDER BY of its own.
    d.OrdenarPorLwv = !sentencia.contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive);
    d.FiltroInicial = Clave;
    d.CampoBusqueda = CampoBusqueda;
    d.SQL = sentencia;
    // Filled from the main connection the first time and kept for later searches.
    if (gConnString.isEmpty()) gConnString = ctx_.Principal().gConnString;
    d.gConnString = gConnString;
    d.CampoDevuelto = CampoDevuelto;
    d.CheckBoxes = Checks;
    d.UsaCantidades = UsaCantidades;
    d.ValoresDefault = ValoresDefault;
    d.CmpsDevueltos = Cmps;
    // The answers are reset before the dialog opens, so values from an earlier search never appear
    // in this one.
    Valores = QVariantList();
    Cantidades = QVariantList();
    d.Valores = Valores;
    d.Cantidades = Cantidades;
    // With tick boxes the list is loaded here, before showing, and every tick is cleared; Mostrar
    // then skips its own load.
    if (Checks) d.DesmarcarTodo();
    d.Mostrar();
    // Checks holds for one dialog only.
    Checks = false;
    Valores = d.Valores;
    Cantidades = d.Cantidades;
    ValorDevuelto = d.ValorDevuelto;
}

void Lib_ClsCons3::mostrarArbol(const QString& sentencia) {
    // The tree dialog gets only the statement, the returned column and the tick flag; stock
    // colours, search column and quantities do not apply to it.
    auto dialogo = std::make_unique<Lib_FrmCons3Tree>(ctx_, QApplication::activeWindow());
    Lib_FrmCons3Tree& d = *dialogo;
    d.SQL = sentencia;
    d.CampoDevuelto = CampoDevuelto;
    d.CheckBoxes = Checks;
    Valores = QVariantList();
    d.Mostrar();
    ValorDevuelto = d.ValorDevuelto;
    Valores = d.Valores;
    Checks = false;
}

QVariant Lib_ClsCons3::mostrarOpciones(const QString& Titulo, const QString& encabezado,
                                       const QStringList& filas, const QList<bool>& marcadas,
                                       bool conMarcas) {
    auto dialogo = std::make_unique<Lib_FrmCons3>(ctx_, QApplication::activeWindow());
    Lib_FrmCons3& d = *dialogo;
    // The returned column is found by its heading, so the single column always has one.
    const QString cabecera =
        encabezado.trimmed().isEmpty() ? QStringLiteral("Opciones") : encabezado;
    // The same list dialog, fed from strings instead of a recordset.
    d.CheckBoxes = conMarcas;
    d.CampoDevuelto = cabecera;
    d.CargarOpciones(cabecera, filas, marcadas);
    d.AsignarTitulo(Titulo);
    d.Mostrar();
    Valores = d.Valores;
    // With tick boxes the answer is only in Valores, and ValorDevuelto keeps its earlier value.
    if (conMarcas) return QVariant();
    ValorDevuelto = d.ValorDevuelto;
    return d.ValorDevuelto;
}

std::optional<QVariantList> Lib_ClsCons3::CheckOpciones(const QString& Titulo,
                                                        std::optional<QStringList>& Cmps,
                                                        const QStringList& Opc) {
    QStringList etiquetas;
    QList<bool> marcadas;
    for (const QString& opcion : Opc) {
        // Example: "1Rojo" gives a ticked "Rojo" and "0Verde" an unticked "Verde"; the first
        // character is always dropped, whatever it is.
        marcadas << opcion.startsWith(QLatin1Char('1'));
        etiquetas << opcion.mid(1);
    }
    // The title doubles as the heading, which is also the returned column, so the ticked labels
    // are collected from that column.
    mostrarOpciones(Titulo, Titulo, etiquetas, marcadas, true);
    // Cleared as ConsultaSearch does, so the caller's collection holds nothing afterwards.
    Cmps.reset();
    // Cancel resets Valores in the dialog, so a cancelled dialog returns no list rather than an
    // empty one.
    return Valores;
}

QString Lib_ClsCons3::MenuOpciones(const QString& Titulo, const QStringList& Opc) {
    return mostrarOpciones(Titulo, Titulo, Opc, {}, false).toString();
}

QString Lib_ClsCons3::ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo,
                                           const QString& Separador) {
    // The file is shown one line per row, so the separator plays no part.
    Q_UNUSED(Separador)
    QStringList lineas;
    QString elegida;
    // Errors raised in the steps below go to the shared error window under this routine's name.
    const auto tratar = [&](const ErrorVq& e) {
        return MostrarError(ctx_, e, -1, QStringLiteral("ConsultaDesdeArchivo"));
    };
    // A missing file only gets a message; the window is not shown.
    if (!ExisteArchivo(QueArchivo)) {
        ctx_.operador.Mensaje(QStringLiteral("No existe el archivo ") + QueArchivo +
                                  QStringLiteral(" que desea consultar consulta "),
                              Botones::Aceptar, QString());
        return QString();
    }
    EjecutarPasos(
        {[&] {
             QFile archivo(QueArchivo);
             if (!archivo.open(QIODevice::ReadOnly))
                 throw ExcepcionVq(NumeroError::FalloGeneral,
                                   QStringLiteral("No se puede leer ") + QueArchivo);
             QString texto = textoDeArchivo(archivo.readAll());
             // Line ends are unified first, so "a\r\nb\r\n" becomes "a\nb\n", splits into "a", "b"
             // and "", and the trailing empty entry is removed below.
             texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
             lineas = texto.split(QLatin1Char('\n'));
             if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
         },
         [&] { elegida = mostrarOpciones(Titulo, Titulo, lineas, {}, false).toString(); }},
        tratar);
    // Empty when the read failed, the window was cancelled or no row was chosen.
    return elegida;
}
