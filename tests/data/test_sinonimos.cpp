/*
 * Table-driven QTest checks for SS_TSinonimos, which rewrites SQL text so that confidential table
 * names become their SS_ synonyms, and for QuitarMarcaAdmin, which strips the @Admin_ mark. Each
 * _data slot builds named rows of inputs together with the exact expected string. The matching
 * slot fetches one row at a time and compares the result with QCOMPARE. The rows are grouped by
 * who gets mapped, which surrounding characters let a name match, and which tables a given
 * executable leaves alone.
 */
#include "data/Sinonimos.h"
#include <QTest>

class PruebaSinonimos : public QObject {
    Q_OBJECT

private slots:
    void sinonimos_data();
    void sinonimos();
    void quitarMarca_data();
    void quitarMarca();
};

void PruebaSinonimos::sinonimos_data() {
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("confidencial");
    QTest::addColumn<QString>("ejecutable");
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("esperado");
    // Most rows use this executable name. Deposit and family tables are still mapped under it,
    // which the exemption rows at the end contrast with.
    const QString exe = QStringLiteral("TARIFAS");

    // Who is mapped.
    QTest::newRow("administrador nunca")
        << true << true << exe << "SELECT * FROM MA_CUENTAS WHERE A=1"
        << "SELECT * FROM MA_CUENTAS WHERE A=1";
    QTest::newRow("administrador pierde la marca")
        << true << true << exe << "SELECT * FROM @admin_MA_CUENTAS WHERE A=1"
        << "SELECT * FROM MA_CUENTAS WHERE A=1";
    // When the statement mentions MV_ASIENTOS, the confidentiality flag decides. False leaves
    // every name alone, MA_CUENTAS and V_TA_CAJAS included, and only strips the mark; true maps
    // MV_ASIENTOS. Without MV_ASIENTOS, names are mapped even when the flag is false.
    QTest::newRow("asientos sin confidencialidad")
        << false << false << exe
        << "SELECT * FROM MV_ASIENTOS A, MA_CUENTAS C WHERE C.X = A.X AND @Admin_V_TA_CAJAS.Y=1"
        << "SELECT * FROM MV_ASIENTOS A, MA_CUENTAS C WHERE C.X = A.X AND V_TA_CAJAS.Y=1";
    QTest::newRow("asientos con confidencialidad")
        << false << true << exe << "SELECT * FROM MV_ASIENTOS WHERE A=1"
        << "SELECT * FROM SS_MV_ASIENTOS WHERE A=1";
    QTest::newRow("sin asientos la confidencialidad no cuenta")
        << false << false << exe << "SELECT * FROM MA_CUENTAS WHERE A=1"
        << "SELECT * FROM SS_MA_CUENTAS WHERE A=1";

    // Patterns.
    QTest::newRow("blanco y blanco") << false << true << exe << "FROM MA_CUENTAS WHERE"
                                     << "FROM SS_MA_CUENTAS WHERE";
    QTest::newRow("sin importar mayusculas") << false << true << exe << "from ma_cuentas where"
                                             << "from SS_MA_CUENTAS where";
    // Stripping the mark takes the name out of the mapping, so the bare name left behind is not
    // turned into a synonym.
    QTest::newRow("marca delante") << false << true << exe << "FROM @Admin_MA_CUENTAS WHERE"
                                   << "FROM MA_CUENTAS WHERE";
    QTest::newRow("marca en minusculas") << false << true << exe << "FROM @ADMIN_v_ta_cajas WHERE"
                                         << "FROM v_ta_cajas WHERE";
    QTest::newRow("al final no") << false << true << exe << "SELECT * FROM MA_CUENTAS"
                                 << "SELECT * FROM MA_CUENTAS";
    QTest::newRow("al principio no") << false << true << exe << "MA_CUENTAS WHERE"
                                     << "MA_CUENTAS WHERE";
    QTest::newRow("seguido de coma no") << false << true << exe << "FROM MA_CUENTAS, T"
                                        << "FROM MA_CUENTAS, T";
    QTest::newRow("seguido de parentesis no")
        << false << true << exe << "IN (SELECT X FROM MA_CUENTAS)"
        << "IN (SELECT X FROM MA_CUENTAS)";
    QTest::newRow("parentesis y blanco") << false << true << exe << "JOIN (MA_CUENTAS C"
                                         << "JOIN (SS_MA_CUENTAS C";
    QTest::newRow("columna calificada") << false << true << exe << "SELECT MA_CUENTAS.CODIGO FROM"
                                        << "SELECT SS_MA_CUENTAS.CODIGO FROM";
    QTest::newRow("parentesis y punto") << false << true << exe << "MAX(MA_CUENTAS.X) "
                                        << "MAX(SS_MA_CUENTAS.X) ";
    QTest::newRow("coma y punto") << false << true << exe << "SELECT A,MA_CUENTAS.X FROM"
                                  << "SELECT A,SS_MA_CUENTAS.X FROM";
    QTest::newRow("coma y blanco no") << false << true << exe << "FROM A,MA_CUENTAS WHERE"
                                      << "FROM A,MA_CUENTAS WHERE";
    // The '{' opener counts only for MA_CUENTAS; V_TA_CAJAS in braces stays unmapped.
    QTest::newRow("llave solo para cuentas")
        << false << true << exe << "{MA_CUENTAS.X} {V_TA_CAJAS.X}"
        << "{SS_MA_CUENTAS.X} {V_TA_CAJAS.X}";
    // Every match in the text is rewritten, not only the first.
    QTest::newRow("dos apariciones")
        << false << true << exe << "FROM MA_CUENTAS WHERE X IN (SELECT Y FROM MA_CUENTAS Z)"
        << "FROM SS_MA_CUENTAS WHERE X IN (SELECT Y FROM SS_MA_CUENTAS Z)";
    // An existing SS_ name, and a longer word that begins with a table name, are different words
    // and are not rewritten.
    QTest::newRow("sinonimo no se vuelve a mapear")
        << false << true << exe << "FROM SS_MA_CUENTAS W"
        << "FROM SS_MA_CUENTAS W";
    QTest::newRow("nombre mas largo no") << false << true << exe << "FROM MA_CUENTAS2 W"
                                         << "FROM MA_CUENTAS2 W";

    // Every table.
    QTest::newRow("cajas") << false << true << exe << "FROM V_TA_CAJAS W"
                           << "FROM SS_V_TA_CAJAS W";
    QTest::newRow("cuentas diario") << false << true << exe << "FROM AC_CUENTASDIARIO W"
                                    << "FROM SS_AC_CUENTASDIARIO W";
    // The synonym is not always SS_ plus the table name: AC_CUENTASDIARIO_CCOSTO maps to
    // SS_AC_CUENTAS_DIARIO_CCOSTO.
    QTest::newRow("cuentas diario centro de costo")
        << false << true << exe << "FROM AC_CUENTASDIARIO_CCOSTO W"
        << "FROM SS_AC_CUENTAS_DIARIO_CCOSTO W";
    QTest::newRow("deposito") << false << true << exe << "FROM V_TA_DEPOSITO W"
                              << "FROM SS_V_TA_DEPOSITO W";
    // The executable argument exempts single tables: V_CONS_FICHA_STOCK and rp_stock.exe keep
    // V_TA_DEPOSITO, while VQTRANS and ssl keep V_TA_FAMILIAS. Each exemption covers only its own
    // table, as the VQTRANS deposit row shows.
    QTest::newRow("deposito en ficha de stock") << false << true << "V_CONS_FICHA_STOCK"
                                                << "FROM V_TA_DEPOSITO W"
                                                << "FROM V_TA_DEPOSITO W";
    QTest::newRow("deposito en rp_stock.exe") << false << true << "rp_stock.exe"
                                              << "FROM V_TA_DEPOSITO W"
                                              << "FROM V_TA_DEPOSITO W";
    QTest::newRow("familias") << false << true << exe << "FROM V_TA_FAMILIAS W"
                              << "FROM SS_V_TA_FAMILIAS W";
    QTest::newRow("familias en VQTRANS") << false << true << "VQTRANS"
                                         << "FROM V_TA_FAMILIAS W"
                                         << "FROM V_TA_FAMILIAS W";
    QTest::newRow("familias en ssl") << false << true << "ssl"
                                     << "FROM V_TA_FAMILIAS W"
                                     << "FROM V_TA_FAMILIAS W";
    QTest::newRow("familias en VQTRANS pero deposito si") << false << true << "VQTRANS"
                                                          << "FROM V_TA_DEPOSITO W"
                                                          << "FROM SS_V_TA_DEPOSITO W";
    // Text with none of the mapped tables comes back unchanged, and so does empty text.
    QTest::newRow("sin tablas confidenciales")
        << false << true << exe << "SELECT * FROM PORTEZONAENCO WHERE A = 1"
        << "SELECT * FROM PORTEZONAENCO WHERE A = 1";
    QTest::newRow("vacio") << false << true << exe << ""
                           << "";
}

void PruebaSinonimos::sinonimos() {
    QFETCH(bool, admin);
    QFETCH(bool, confidencial);
    QFETCH(QString, ejecutable);
    QFETCH(QString, sentencia);
    QFETCH(QString, esperado);
    // The function takes the statement first and the executable last, which is not the order of
    // the columns above.
    QCOMPARE(SS_TSinonimos(sentencia, admin, confidencial, ejecutable), esperado);
}

void PruebaSinonimos::quitarMarca_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    // The mark is matched case-insensitively and needs its trailing underscore. Removal repeats
    // until no mark remains, so @Adm@Admin_in_T first becomes @Admin_T and then T.
    QTest::newRow("una") << "SELECT * FROM @Admin_V_TA_Cajas"
                         << "SELECT * FROM V_TA_Cajas";
    QTest::newRow("mayusculas") << "@ADMIN_A, @admin_B"
                                << "A, B";
    QTest::newRow("ninguna") << "SELECT 1"
                             << "SELECT 1";
    QTest::newRow("formada al quitar otra") << "@Adm@Admin_in_T"
                                            << "T";
    QTest::newRow("incompleta") << "@Admin T"
                                << "@Admin T";
}

void PruebaSinonimos::quitarMarca() {
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(QuitarMarcaAdmin(texto), esperado);
}

// Runs the slots without a GUI application object. The moc include supplies the Q_OBJECT code for
// a class declared in this .cpp file.
QTEST_GUILESS_MAIN(PruebaSinonimos)
#include "test_sinonimos.moc"
