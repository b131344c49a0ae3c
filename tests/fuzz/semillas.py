#!/usr/bin/python3
"""Writes the seed inputs of the harnesses into tests/fuzz/<harness>/ (run once; the files are
committed). Real files of the program (the report definition of resources/, the default lookup
file, workbooks as the data sheet's export and a spreadsheet write them) and small edge cases."""
import io
import os
import shutil
import sys
import zipfile

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.dirname(os.path.dirname(AQUI))


def escribir(arnes, nombre, datos):
    carpeta = os.path.join(AQUI, arnes)
    os.makedirs(carpeta, exist_ok=True)
    if isinstance(datos, str):
        datos = datos.encode("utf-8")
    with open(os.path.join(carpeta, nombre), "wb") as f:
        f.write(datos)


# consultas.vqd: records of 1202 bytes, Windows-1252.
def registro(titulo, tabla, columnas, condicion=""):
    r = bytearray(b" " * 1202)
    for inicio, largo, texto in ((0, 100, titulo), (100, 100, tabla), (200, 500, columnas),
                                 (700, 500, condicion)):
        b = texto.encode("cp1252")[:largo]
        r[inicio:inicio + len(b)] = b
    r[1200:1202] = b"\r\n"
    return bytes(r)


DEFECTO = [("ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"),
           ("CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"),
           ("PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"),
           ("CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"),
           ("VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"),
           ("TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"),
           ("MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"),
           ("CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"),
           ("TAREAS", "V_TA_Tareas  ", "|Descripcion|IdTarea|"),
           ("UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"),
           ("DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|")]
escribir("consultas_vqd", "defecto.vqd", b"".join(registro(*d) for d in DEFECTO))
escribir("consultas_vqd", "un_registro_y_medio.vqd",
         registro("AÑO", "v_ta_tareas", "|Descripción|IdTarea|", "Activo = 1 AND Zona = 'Sur'")
         + registro("X", "Y", "|A|B|")[:600])
r = bytearray(registro("NULOS", "MA_CUENTAS", "|CODIGO|"))
r[5] = 0
r[105] = 0xFF
r[300] = 0x81  # undefined in the code page
escribir("consultas_vqd", "bytes_raros.vqd", bytes(r))
escribir("consultas_vqd", "vacio.vqd", b"")

# CONSULTASLEN.VQD
escribir("anchos_consulta", "anchos.vqd",
         "VT_MA_ARTICULOS,1440|2000|800|\r\n\"V_TA_TAREAS\",\"3000|1200|\"\r\n"
         "vt_ma_articulos,,500|\r\n")
escribir("anchos_consulta", "raros.vqd",
         "\r\n   \r\nVT_MA_ARTICULOS,1.234,5|-300|1e300|abc||9999999999999999999|\n"
         "\"VT_MA_ARTICULOS,\"sin cierre\nSIN_COMA\nVT_MA_ARTICULOS,1|\n")
escribir("anchos_consulta", "latin1.vqd", "CAÑA,100|\r\n".encode("cp1252"))

# Report definitions.
with open(os.path.join(RAIZ, "resources", "reportes", "rp_TARIFASENCO.rpt"), "rb") as f:
    escribir("definicion_reporte", "rp_TARIFASENCO.rpt", f.read())
CABECERA = "[Informe]\nFormato = VQ-INFORME 1\n"
escribir("definicion_reporte", "tabla.rpt",
         "\ufeff" + CABECERA + "TituloTotal = Suma\nPapel = Carta\nOrientacion = Vertical\n"
         "Margen = 12,5\nTamano = 9\n[Datos]\nTabla = VT_TARIFASENCO\nOrden = CANTIDAD_HASTA, BANDA\n"
         "[Grupo]\nCampo = IDTAREA\nTitulo = Lista {IDTAREA:codigo} de {NombreEmpresa}\n"
         "Linea = {{literal}} {FECHA:fecha} {N:entero}\n"
         "[Encabezado]\nIzquierda = {Titulo}\nCentro = {Texto1}\nDerecha = {Pagina} de {Paginas}\n"
         "[Pie]\nCentro = {FechaImpresion}\n"
         "[Columna]\nCampo = CODIGO_DESTINO\nTitulo = Destino\nAncho = 30\n"
         "[Columna]\nCampo = BANDA\nTitulo = Banda\nFormato = importe\n"
         "Alineacion = Derecha\nTotal = Si\n"
         "; comentario\n# otro\n[Columna]\nCampo = PORC\nFormato = porcentaje\nAlineacion = centro\n"
         "Total = No\n")
escribir("definicion_reporte", "continuacion.rpt",
         CABECERA.replace("\n", "\r\n") + "[Datos]\r\nTabla = T\r\nSentencia = SELECT A,\r\n"
         "   B FROM T\r\n[Matriz]\r\nFilas = A\r\nColumnas = B\r\nValor = C\r\n")
escribir("definicion_reporte", "errores.rpt",
         CABECERA + "[Datos\nTabla = 1X\nSentencia = SELECT 1; DROP TABLE T\n[Columna]\n"
         "Campo = {A:moneda}\nAncho = -1\n[Matriz]\nFilas = A\n")
escribir("definicion_reporte", "binario.rpt", b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\x00\x00")

# Selection formulas and named values.
for i, f in enumerate([
        "{vt_tarifasenco.idtarea} = '   1'",
        "{VT_TarifasEnco.IdTarea}='12' and not ({vt_tarifasenco.unidad} = 'KG')",
        "{vt_tarifasenco.cantidad_hasta} >= 1.000,5 or {a} <> -3",
        "{tabla.fecha} < #31/12/2026# or {tabla.fecha} = Date(2027, 1, 15)",
        "({a} = 1 OR {b} = 2) And {c} = \"A\"\"B'\" and {d} = true and {e} <> False",
        "{unidad} = 'AÑATUYA – Córdoba' and {x} <= 1.234.567",
        "NombreEmpresa = 'Transportes del Sur'",
        "{vt_tarifasenco.idtarea} = 'O''1' OR '1'='1'",
        "not not not {a} > +12,25",
]):
    escribir("formula_seleccion", "formula%d.txt" % i, f)

# sitio.ini and workstation INI files.
escribir("ajustes_ini", "sitio.ini",
         "; ajustes del sitio\r\n[Sitio]\r\nODBC_SQLSERVER=FreeTDS\r\nTDS_VERSION=7.4\r\n"
         "ESTADISTICAS_CLAVE=\"clave; con punto y coma\"\r\nPUNTOS_VENTA_SIMULTANEOS=8\r\n"
         "PUNTOS_VENTA_TIEMPO_CONEXION=15\r\n\r\n[Otra]\r\nClave=valor\r\n")
escribir("ajustes_ini", "ri000de.ini",
         "\ufeff[PC|USUARIO]\nSkin=Office2007\nFlatToolbars=0\n[sitio]\n odbc_oracle = {Oracle}\n"
         "TDS_VERSION=auto\nPUNTOS_VENTA_SIMULTANEOS=-4\n")
escribir("ajustes_ini", "latin1.ini",
         "[Sitio]\nESTADISTICAS_REMOTAS_SERVIDOR=Año\x01\nCARPETA_PLANILLAS=\"C:\\Planillas\n"
         "[Sitio]\nODBC_SQLSERVER=segundo\n[Sin cierre\nClave=1\n".encode("cp1252"))

# BASES.TXT
escribir("bases_txt", "BASES.TXT",
         "TARIFAS / 127.0.0.1,tarifas,tarifas,C3D2A1B0,pg/127.0.0.1:5432\r\n"
         "DEMO / LOCAL,demo,demo,,sqlite/local\r\n"
         "VENTAS / DBHOST,ventas,ventas,00FF10,DBHOST:1433\r\n")
escribir("bases_txt", "raros.txt",
         "\n  \n\"CON COMILLAS / X\",\"base\",u\nSOLO_CLAVE\nORA / SRV#1,ora,ora,zz,srv#1\r"
         "\nPG / H,pg,pg,,postgresql/ h :0\nX,y,z,w,v,extra,campos\n")
escribir("bases_txt", "latin1.txt", "AÑO / SRV,año,año,,srv:1433\r\n".encode("cp1252"))

# Command lines: arguments separated by NUL.
for i, args in enumerate([
        ["--cotizar", "1", "2", "12,5", "@Server=pg/127.0.0.1:5432;", "@DbName=tarifas;",
         "@Usuario=ana;", "@Password=secreto;"],
        ["--reporte", "rp_TARIFASENCO", "--lista", "   1", "--pdf", "/tmp/x.pdf",
         "@Server=sqlite/local; @DbName=tarifas; @Usuario=ADMIN; @Password=;"],
        ["--cotizar", "A", "B", "-3", "ORIGEN", "@server=srv#1;@dbname=x=y;@usuario=u"],
        ["--reporte", "--pdf", "--lista"],
        ["@Server=dbhost:1433; @DbName=tarifas; @Usuario=ana; @Password=a;b=c; @Caja=2;"
         " @Menu=1; @UsuarioLogeado=juan; @ParametroAdicional=z"],
]):
    escribir("linea_comando", "linea%d.bin" % i, "\0".join(args))

# Typed numbers.
for i, t in enumerate(["1.234,56", "1,234.56", "12,50", "12.5", "-3", "1e5", "1,5E3",
                       "922337203685477.5807", "0,00005", " + 7 ", "1.234.567", "125O",
                       "21; DROP TABLE x", "-0", "9" * 40, "1e-400", "0,99995"]):
    escribir("numero_tecleado", "numero%02d.txt" % i, t)

# Pasted blocks: first byte the grid column.
escribir("bloque_pegado", "bloque.bin",
         b"\x00" + "100\tA\t12,50\t13\t\r\n200\tv\t1.234,56\t\t0,5\r\n".encode())
escribir("bloque_pegado", "destinos.bin", b"\x02" + "1\t\"2\"\r\n\"3\n\"\"\"\t4".encode())
escribir("bloque_pegado", "errores.bin", b"\x01" + "X\t12\r\n\r\nA\t1e5\t-0\n".encode())

# .csv band files.
escribir("planilla_csv", "bandas.csv",
         "\ufeffCant. Hasta;A o V;ROSARIO;CORDOBA\r\n100;A;12,50;13\r\n200;V;\"1.234,56\";\r\n")
escribir("planilla_csv", "comas.csv",
         "Hasta,AV,\"Dest, con coma\",\"Multi\nlínea\"\n1,A,\"\"\"x\"\"\",2\r3,V,,\n")
escribir("planilla_csv", "tabs_cp1252.csv",
         "Hasta\tAV\tCAÑADA €\r\n10\tA\t5,5\r\n".encode("cp1252"))


# .xlsx workbooks.
def libro(hoja, compartidos=None, comprimir=zipfile.ZIP_STORED, rels=None):
    b = io.BytesIO()
    with zipfile.ZipFile(b, "w", comprimir) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxml'
                   'formats.org/package/2006/content-types"/>')
        z.writestr("xl/workbook.xml",
                   '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns:r="http://schemas.'
                   'openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet '
                   'name="Bandas" sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels", rels or (
            '<?xml version="1.0" encoding="UTF-8"?><Relationships><Relationship Id="rId1" '
            'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
            'worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://'
            'schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" '
            'Target="sharedStrings.xml"/></Relationships>'))
        z.writestr("xl/worksheets/sheet1.xml",
                   '<?xml version="1.0" encoding="UTF-8"?><worksheet><sheetData>' + hoja +
                   '</sheetData></worksheet>')
        if compartidos is not None:
            z.writestr("xl/sharedStrings.xml",
                       '<?xml version="1.0" encoding="UTF-8"?><sst>' + compartidos + '</sst>')
    return b.getvalue()


FILAS = ('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>'
         '<c r="C1" t="inlineStr"><is><t>ROSARIO</t></is></c></row>'
         '<row r="2"><c r="A2"><v>100</v></c><c r="B2" t="s"><v>2</v></c><c r="C2"><v>12.5</v>'
         '</c></row><row r="4"><c r="A4"><v>1E-3</v></c><c r="B4" t="b"><v>1</v></c>'
         '<c r="D4" t="e"><v>#N/A</v></c><c r="AB4" t="str"><f>A4*2</f><v>2E-3</v></c></row>'
         '<row><c><v>7</v></c><c t="s"><v>99</v></c></row>')
COMPARTIDOS = ('<si><t>Cant. Hasta</t></si><si><r><t>A o </t></r><r><t>V</t></r></si>'
               '<si><t>A</t><rPh><t>fonetica</t></rPh></si>')
escribir("planilla_xlsx", "bandas_guardado.xlsx", libro(FILAS, COMPARTIDOS))
escribir("planilla_xlsx", "bandas_comprimido.xlsx",
         libro(FILAS, COMPARTIDOS, zipfile.ZIP_DEFLATED))
escribir("planilla_xlsx", "sin_compartidos.xlsx", libro(
    '<row r="1"><c r="A1" t="inlineStr"><is><t>Hasta</t></is></c></row>', None,
    rels='<Relationships><Relationship Id="rId1" Target="/xl/./worksheets/sheet1.xml"/>'
         '</Relationships>'))

# A workbook as a spreadsheet program writes it, when openpyxl is there.
try:
    import openpyxl
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.append(["Cant. Hasta", "A o V", "ROSARIO", "CORDOBA (3)"])
    ws.append([100, "A", 12.5, 13])
    ws.append([200, "V", 1234.56, None])
    b = io.BytesIO()
    wb.save(b)
    escribir("planilla_xlsx", "openpyxl.xlsx", b.getvalue())
except ImportError:
    print("sin openpyxl: falta la semilla openpyxl.xlsx", file=sys.stderr)

# A workbook as the data sheet's export writes it (libxlsxwriter), when a C compiler and the
# library are there.
PROGRAMA = r'''
#include <xlsxwriter.h>
int main(int argc, char** argv) {
    lxw_workbook* libro = workbook_new(argv[1]);
    lxw_worksheet* hoja = workbook_add_worksheet(libro, "Bandas");
    const char* titulos[] = {"Cant. Hasta", "A o V", "ROSARIO        2", "CORDOBA        3"};
    for (int c = 0; c < 4; ++c) worksheet_write_string(hoja, 0, c, titulos[c], NULL);
    for (int f = 1; f <= 3; ++f) {
        worksheet_write_number(hoja, f, 0, f * 100, NULL);
        worksheet_write_string(hoja, f, 1, f % 2 ? "A" : "V", NULL);
        worksheet_write_number(hoja, f, 2, f * 12.5, NULL);
        if (f != 2) worksheet_write_number(hoja, f, 3, 1234.5678, NULL);
    }
    return workbook_close(libro) == LXW_NO_ERROR ? 0 : 1;
}
'''
import subprocess
import tempfile
with tempfile.TemporaryDirectory() as tmp:
    fuente = os.path.join(tmp, "libro.c")
    with open(fuente, "w") as f:
        f.write(PROGRAMA)
    programa = os.path.join(tmp, "libro")
    destino = os.path.join(AQUI, "planilla_xlsx", "exportado.xlsx")
    if subprocess.call(["cc", fuente, "-o", programa, "-lxlsxwriter"]) != 0 or \
            subprocess.call([programa, destino]) != 0:
        print("sin libxlsxwriter: falta la semilla exportado.xlsx", file=sys.stderr)
