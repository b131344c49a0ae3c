/*
 * Checks the lookup definitions file against a record layout built independently in this file. It
 * covers reading fixed 1202-byte records (fields trimmed, Windows-1252 decoded, bytes 0 and 255
 * dropped, a short tail ignored), appending the eleven defaults after the whole records already
 * there, and finding a record by table name. It also checks how a record is encoded and that a
 * file which cannot be created raises an error. All tests share one temporary directory made once
 * for the class, so its check in initTestCase comes first, and each test names its own file inside
 * it.
 */
#include "lookup/ArchivoConsultas.h"
#include "platform/ErrorVq.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Record layout written out here on its own, so the file the code writes is checked against the
// layout rather than against itself: 1202 bytes, title at 0 (100), table at 100 (100), columns at
// 200 (500), condition at 700 (500), carriage return and line feed at 1200.
QByteArray RegistroAMano(const QByteArray& titulo, const QByteArray& tabla,
                         const QByteArray& columnas, const QByteArray& condicion = {}) {
    // Starting from 1202 blanks leaves the unused tail of every field as blank padding. Each value
    // must fit its width (100 or 500), since replace with the value's own length keeps the size
    // only while it stays inside its field.
    QByteArray r(1202, ' ');
    r.replace(0, titulo.size(), titulo);
    r.replace(100, tabla.size(), tabla);
    r.replace(200, columnas.size(), columnas);
    r.replace(700, condicion.size(), condicion);
    // Each record ends in CR LF, so n whole records are n * 1202 bytes: the eleven defaults make
    // 13222.
    r[1200] = '\r';
    r[1201] = '\n';
    return r;
}

QByteArray PorDefectoAMano() {
    // Lists the eleven defaults in the order CrearConsultasPorDefecto writes them. The TAREAS
    // table keeps its two trailing blanks, which porDefectoByteAByte checks byte for byte and
    // which reading trims (registroTareasCompleto).
    return RegistroAMano("ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|") +
           RegistroAMano("CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|") +
           RegistroAMano("PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|") +
           RegistroAMano("CONTACTOS", "MA_CONTACTOS",
                         "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|") +
           RegistroAMano("VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|") +
           RegistroAMano("TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|") +
           RegistroAMano("MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|") +
           RegistroAMano("CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|") +
           RegistroAMano("TAREAS", "V_TA_Tareas  ", "|Descripcion|IdTarea|") +
           RegistroAMano("UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|") +
           RegistroAMano("DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|");
}

void Escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    // A failed QVERIFY or QCOMPARE here only returns from this helper; the failure is recorded and
    // the calling test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    // A file that cannot be opened reads as an empty array, so the comparison that follows fails
    // instead of throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class PruebaArchivoConsultas : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // The same directory serves every test. buscar.vqd and plano.txt are rewritten for each data
    // row.
    QString ruta(const QString& nombre) const { return dir.filePath(nombre); }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // A file made byte by byte: accents in Windows-1252, bytes 0 and 255 inside fields, blanks
    // around the values, and a short record at the end that is not read.
    void leeArchivoHechoAMano() {
        const QString archivo = ruta("a_mano.vqd");
        Escribir(
            archivo,
            RegistroAMano("A\xD1O \xC9POCA", "  V_TA_EPOCAS ", "|A\xF1o|IdEpoca|", "activo = 1") +
                RegistroAMano(QByteArray("CUEN\0TAS", 8), "MA_CUEN\xFFTAS", "|DESCRIPCION|CODIGO|",
                              QByteArray("x\0 = \xFF'1'", 9)) +
                QByteArray("TRUNCO     ", 11));
        // The two whole records take 2404 bytes. The 11 trailing bytes are less than a record and
        // yield nothing, so the count is 2.
        const std::vector<DefinicionConsulta> leidas = LeerArchivoConsultas(archivo);
        QCOMPARE(leidas.size(), std::size_t(2));
        // Fields come back trimmed and decoded from Windows-1252: 0xD1 reads as Ñ, 0xC9 as É and
        // 0xF1 as ñ.
        QCOMPARE(leidas[0],
                 (DefinicionConsulta{"AÑO ÉPOCA", "V_TA_EPOCAS", "|Año|IdEpoca|", "activo = 1"}));
        // The 0 and 0xFF bytes vanish, so "CUEN\0TAS" reads as "CUENTAS" and "x\0 = \xFF'1'" as "x
        // = '1'".
        QCOMPARE(leidas[1],
                 (DefinicionConsulta{"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|", "x = '1'"}));
    }

    void archivoInexistente() {
        // A missing file gives an empty list and no match, not an exception.
        QVERIFY(LeerArchivoConsultas(ruta("no-existe.vqd")).empty());
        QVERIFY(!BuscarConsulta(ruta("no-existe.vqd"), "MA_CUENTAS").has_value());
    }

    void porDefectoByteAByte() {
        const QString archivo = ruta("por_defecto.vqd");
        // Removing the file first means the defaults start a new file instead of following
        // whatever an earlier run left.
        QFile::remove(archivo);
        CrearConsultasPorDefecto(archivo);
        const QByteArray escrito = Leer(archivo);
        QCOMPARE(escrito.size(), 11 * 1202);
        for (int i = 0; i < 11; ++i)
            QCOMPARE(escrito.mid(i * 1202 + 1200, 2), QByteArray("\r\n"));
        // This is the table field of record 8 (TAREAS): "V_TA_Tareas" is 11 bytes, plus its two
        // stored blanks and one byte of padding, making 14.
        QCOMPARE(escrito.mid(8 * 1202 + 100, 14), QByteArray("V_TA_Tareas   "));
        QCOMPARE(escrito, PorDefectoAMano());
        QCOMPARE(LeerArchivoConsultas(archivo).size(), std::size_t(11));
    }

    void agregaDetrasDeLosExistentes() {
        const QString archivo = ruta("existente.vqd");
        const QByteArray previos =
            RegistroAMano("PROPIA", "V_PROPIA", "|A|B|") + RegistroAMano("OTRA", "V_OTRA", "|C|D|");
        Escribir(archivo, previos);
        CrearConsultasPorDefecto(archivo);
        // Whole existing records stay untouched, so the file grows to 2 + 11 = 13 records and the
        // first default, ARTICULOS, lands at index 2.
        QCOMPARE(Leer(archivo), previos + PorDefectoAMano());
        const std::vector<DefinicionConsulta> leidas = LeerArchivoConsultas(archivo);
        QCOMPARE(leidas.size(), std::size_t(13));
        QCOMPARE(leidas[0].titulo, QStringLiteral("PROPIA"));
        QCOMPARE(leidas[2].titulo, QStringLiteral("ARTICULOS"));
    }

    // A partial record at the end is written over by the first new one.
    void registroParcialSeSobrescribe() {
        const QString archivo = ruta("parcial.vqd");
        const QByteArray previo = RegistroAMano("PROPIA", "V_PROPIA", "|A|B|");
        // One whole record plus 300 stray bytes makes 1502 bytes. The defaults start at byte 1202,
        // so the stray bytes vanish and the file equals previo plus the defaults exactly.
        Escribir(archivo, previo + QByteArray(300, 'Z'));
        CrearConsultasPorDefecto(archivo);
        QCOMPARE(Leer(archivo), previo + PorDefectoAMano());
    }

    // Matching compares trimmed table names regardless of case, and only whole names. "la primera
    // gana" expects CUENTAS rather than the later SEGUNDA record. An empty titulo means no match
    // is expected.
    void buscar_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("otra caja y blancos") << "v_ta_tareas"
                                             << "TAREAS";
        QTest::newRow("con blancos alrededor") << "  VT_CLIENTES "
                                               << "CLIENTES";
        QTest::newRow("la primera gana") << "MA_CUENTAS"
                                         << "CUENTAS";
        QTest::newRow("prefijo no basta") << "V_TA_Tarea"
                                          << "";
        QTest::newRow("inexistente") << "V_NO_EXISTE"
                                     << "";
    }
    void buscar() {
        QFETCH(QString, tabla);
        QFETCH(QString, titulo);
        const QString archivo = ruta("buscar.vqd");
        // SEGUNDA repeats table MA_CUENTAS in lower case after the defaults, so the search must
        // return the earlier record.
        Escribir(archivo, PorDefectoAMano() + RegistroAMano("SEGUNDA", "ma_cuentas", "|X|Y|"));
        const std::optional<DefinicionConsulta> d = BuscarConsulta(archivo, tabla);
        QCOMPARE(d.has_value(), !titulo.isEmpty());
        if (d) QCOMPARE(d->titulo, titulo);
    }

    void registroTareasCompleto() {
        const QString archivo = ruta("tareas.vqd");
        Escribir(archivo, PorDefectoAMano());
        const std::optional<DefinicionConsulta> d = BuscarConsulta(archivo, "v_ta_tareas");
        QVERIFY(d.has_value());
        // The stored trailing blanks of the table are trimmed, and the all-blank condition field
        // reads as an empty string.
        QCOMPARE(*d, (DefinicionConsulta{"TAREAS", "V_TA_Tareas", "|Descripcion|IdTarea|", ""}));
    }

    // Writing cuts each field to its length, writes what the code page cannot hold as '?', and
    // reads back what it wrote.
    void registroCortaYCodifica() {
        // The title (150) and columns (600) exceed their widths of 100 and 500. The table holds €
        // and 中, and the condition has blanks around it.
        const DefinicionConsulta larga{QString(150, u'T'), "V_€_中", QString(600, u'c'),
                                       "  nombre like 'Ñ%'  "};
        const QByteArray r = RegistroConsulta(larga);
        QCOMPARE(r.size(), 1202);
        QCOMPARE(r.mid(0, 100), QByteArray(100, 'T'));
        // € is written as its Windows-1252 byte 0x80 and 中, which that code page lacks, as '?'.
        // Those 5 bytes plus 95 blanks make 100.
        QCOMPARE(r.mid(100, 100), QByteArray("V_\x80_?") + QByteArray(95, ' '));
        QCOMPARE(r.mid(200, 500), QByteArray(500, 'c'));
        // The surrounding blanks are dropped before writing: the 16 characters, with Ñ as 0xD1,
        // plus 484 blanks make 500.
        QCOMPARE(r.mid(700, 500), QByteArray("nombre like '\xD1%'") + QByteArray(484, ' '));
        QCOMPARE(r.mid(1200), QByteArray("\r\n"));
        const DefinicionConsulta leida = LeerRegistro(r);
        // The '?' reads back as '?': the substitution is lost for good.
        QCOMPARE(leida.tabla, QStringLiteral("V_€_?"));
        QCOMPARE(leida.condicion, QStringLiteral("nombre like 'Ñ%'"));
    }

    void rutaImposible_data() {
        QTest::addColumn<QString>("archivo");
        // The three rows are a path under a regular file, the directory itself, and a path under
        // directories that do not exist. plano.txt is created in rutaImposible before each call.
        QTest::newRow("bajo un archivo") << ruta("plano.txt") + "/consultas.vqd";
        QTest::newRow("carpeta") << dir.path();
        QTest::newRow("carpeta inexistente") << ruta("no/existe/consultas.vqd");
    }
    void rutaImposible() {
        QFETCH(QString, archivo);
        Escribir(ruta("plano.txt"), "x");
        try {
            CrearConsultasPorDefecto(archivo);
            // Reaching QFAIL means no exception was thrown.
            QFAIL("se esperaba un error");
        } catch (const ExcepcionVq& e) {
            // Every impossible path gives ExcepcionVq number 75 with a description.
            QCOMPARE(e.error.numero, 75L);
            QVERIFY(!e.error.descripcion.isEmpty());
        }
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(PruebaArchivoConsultas)
#include "test_archivo_consultas.moc"
