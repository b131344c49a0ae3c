#pragma once
#include "platform/ObjetoConsultas.h"
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class Contexto;
class Lib_FrmCons3;

// The process-wide lookup object: every request to pick a row of a table goes through it.
// ConsultaSearch turns a table name (or a ready SELECT) into the lookup statement, shows the list
// window (or the tree window), waits until the person closes it and keeps the answer.
//
// Callers set CampoDevuelto (and, when wanted, Checks and UsaCantidades) right before a search and
// read ValorDevuelto (Valores, Cantidades) right after it; CampoDevuelto and Checks hold for one
// search only.
class Lib_ClsCons3 : public ObjetoConsultas {
public:
    // Reads the stock colours, the stock display and the LIKE search flag from the configuration;
    // a failure leaves the defaults.
    explicit Lib_ClsCons3(Contexto& ctx);
    Lib_ClsCons3(const Lib_ClsCons3&) = delete;
    Lib_ClsCons3& operator=(const Lib_ClsCons3&) = delete;

    QVariant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
    QString MuestraStock;
    std::optional<QStringList> CmpsDevueltos; // spare: the operations take the collection instead
    std::optional<QVariantList> Valores = QVariantList();
    std::optional<QVariantList> Cantidades = QVariantList();
    bool Checks = false;
    QVariant ValorDevuelto;
    QString gConnString;
    QString gRutaMascaraConsultas;
    bool gUsarMascarasConsultas = false;
    bool UsaCantidades = false;
    QString CampoDevuelto;

    // The start-up's settings: gConnString, gRutaMascaraConsultas, and the definitions file in use.
    void AsignarDefiniciones(const QString& cadenaConexion,
                             const QString& rutaDefiniciones) override;

    // One lookup. `SQL` is a table or view name or a whole SELECT; `Clave` starts the first search
    // box; `CampoBusqueda` "" lets the definition or the table choose the search column (written
    // back); `Where` is an extra condition (it may come back wrapped); `SentenciaOpcional`
    // replaces the generated statement of a table without a definition; `TreeView` shows the tree
    // window. The answer is in ValorDevuelto, Valores and Cantidades. Returns the statement
    // shown ("" when no window was shown).
    QString ConsultaSearch(const QString& SQL, std::optional<QStringList>& CmpsDevueltos,
                           const QString& Clave, QString& CampoBusqueda, QString& Where,
                           const QString& SentenciaOpcional = QString(), bool TreeView = false,
                           const QString& ValoresDefault = QString());

    // Options with tick boxes: the first character of each option is "1" for a ticked one, the
    // rest its label. Returns the labels ticked when accepted, nothing when cancelled.
    std::optional<QVariantList> CheckOpciones(const QString& Titulo,
                                              std::optional<QStringList>& CmpsDevueltos,
                                              const QStringList& Opc);
    // One choice among the options; "" when cancelled.
    QString MenuOpciones(const QString& Titulo, const QStringList& Opc);
    // One line of a text file (one row each); "" when cancelled or when the file is missing.
    QString ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo,
                                 const QString& Separador);

private:
    QString sentenciaDeTabla(const QString& SQL, const QString& limite, QString& CampoBusqueda,
                             const QString& Where, const QString& SentenciaOpcional);
    void mostrarLista(const QString& sentencia, const QString& Clave, const QString& CampoBusqueda,
                      std::optional<QStringList>& CmpsDevueltos, const QString& ValoresDefault);
    void mostrarArbol(const QString& sentencia);
    QVariant mostrarOpciones(const QString& Titulo, const QString& encabezado,
                             const QStringList& filas, const QList<bool>& marcadas, bool conMarcas);

    Contexto& ctx_;
    bool usaConsultaLike_ = false;
};

// The lookup object of the context, made on first use (the lookups' own unless the context was
// given another way to make it).
Lib_ClsCons3& ConsultasDe(Contexto& ctx);
// A new lookup object, for Contexto::crearConsultas.
std::unique_ptr<ObjetoConsultas> CrearConsultas(Contexto& ctx);
