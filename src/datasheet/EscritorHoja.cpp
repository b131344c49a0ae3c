/*
 * Writes an exported sheet as an .xlsx workbook through libxlsxwriter or as a semicolon-separated
 * UTF-8 .csv file, behind the EscritorHoja interface that CrearEscritor picks by format. Both
 * writers put their output through EscrituraSegura: Abrir opens it, Cerrar confirms it and
 * Descartar drops it, and each destructor discards whatever was not closed. The calls go Abrir,
 * then Preparar once for the title, subtitle and headers, then Fila for each row in order, then
 * Cerrar or Descartar. Cells come in as CeldaHoja values, so numbers and dates reach the .xlsx
 * typed and the .csv in the sheet's own regional text.
 */
#include "datasheet/EscritorHoja.h"
#include "datasheet/CeldasHoja.h"
#include "platform/Archivos.h"
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <xlsxwriter.h>

namespace {

// Texts longer than a spreadsheet cell holds are cut.
constexpr int kLargoMaximoCelda = 32767;

QByteArray utf8(const QString& texto) {
    // The cut is counted in UTF-16 units, before encoding.
    return texto.left(kLargoMaximoCelda).toUtf8();
}

// About as many characters as the sheet shows for a number (its whole digits, and a comma and
// up to four decimals when it has a fraction), without writing it.
int largoNumero(double valor) {
    const double absoluto = std::fabs(valor);
    // Example: -1234.5 has 4 whole digits, plus 1 for the sign and 5 for the fraction, giving 10;
    // 0.25 gives 1 + 5 = 6.
    int largo = absoluto >= 1 ? static_cast<int>(std::floor(std::log10(absoluto))) + 1 : 1;
    if (valor < 0) ++largo;
    if (absoluto != std::floor(absoluto)) largo += 5;
    return largo;
}

class EscritorXlsx : public EscritorHoja {
public:
    ~EscritorXlsx() override { Descartar(); }

    bool Abrir(const QString& ruta, QString& error) override {
        // Any workbook or file left from an earlier use of this writer is dropped first.
        Descartar();
        escritura_ = std::make_unique<EscrituraSegura>(ruta);
        if (!escritura_->Abrir()) {
            error = escritura_->Error();
            escritura_.reset();
            return false;
        }
        // The library writes the temporary file by its name.
        archivo_ = QFile::encodeName(escritura_->RutaTemporal());
        lxw_workbook_options opciones{};
        // In constant-memory mode rows go to a row file as they are written, so they must arrive
        // in increasing row order; fila_ only ever grows.
        opciones.constant_memory = LXW_TRUE;
        // The library's own temporary files (the rows, each part of the workbook) go beside the
        // workbook, on the disk that receives it: a disk that fills up then fails the workbook
        // itself, where the library reports it, instead of cutting a part silently.
        carpetaTemporal_ = QFile::encodeName(QFileInfo(escritura_->RutaTemporal()).absolutePath());
        // The option holds a pointer into carpetaTemporal_, a member, so the text stays valid for
        // as long as the workbook exists.
        opciones.tmpdir = carpetaTemporal_.data();
        libro_ = workbook_new_opt(archivo_.constData(), &opciones);
        if (!libro_) {
            error = QStringLiteral("No se pudo crear el libro.");
            Descartar();
            return false;
        }
        hoja_ = workbook_add_worksheet(libro_, "Hoja1");
        titulo_ = workbook_add_format(libro_);
        format_set_font_color(titulo_, LXW_COLOR_RED);
        format_set_bold(titulo_);
        encabezado_ = workbook_add_format(libro_);
        format_set_pattern(encabezado_, LXW_PATTERN_SOLID);
        format_set_bg_color(encabezado_, 0x0000FF);
        format_set_font_color(encabezado_, LXW_COLOR_WHITE);
        format_set_bold(encabezado_);
        format_set_border(encabezado_, LXW_BORDER_THIN);
        fecha_ = workbook_add_format(libro_);
        format_set_num_format(fecha_, "dd/mm/yyyy");
        columnaFecha_ = workbook_add_format(libro_);
        // fecha_ formats each written date cell; columnaFecha_ is the default format of whole date
        // columns.
        format_set_num_format(columnaFecha_, "d/m/yyyy;@");
        // A missing worksheet fails Abrir while leaving the workbook open; the next Abrir or the
        // destructor discards it.
        return hoja_ != nullptr;
    }

    void Preparar(const DisenoHoja& d) override {
        const int columnas = static_cast<int>(d.titulos.size());
        // largos_ always has at least one entry and starts from the header lengths, so a column is
        // never fitted narrower than its title.
        largos_.assign(static_cast<size_t>(qMax(columnas, 1)), 0);
        if (!d.titulo.isEmpty()) {
            texto(fila_, 0, d.titulo, titulo_);
            // The date goes in the last header column, on the title's row.
            texto(fila_, static_cast<lxw_col_t>(qMax(columnas - 1, 0)), d.fecha, titulo_);
            ++fila_;
        }
        if (!d.subtitulo.isEmpty()) {
            texto(fila_, 0, d.subtitulo, titulo_);
            ++fila_;
        }
        for (int c = 0; c < columnas; ++c) {
            const QByteArray t = utf8(d.titulos[c]);
            worksheet_write_string(hoja_, fila_, static_cast<lxw_col_t>(c), t.constData(),
                                   encabezado_);
            largos_[static_cast<size_t>(c)] = static_cast<int>(d.titulos[c].size());
        }
        ++fila_;
        // Date columns are numbered from 1 (formatoColumna tests c + 1).
        columnasFecha_ = d.columnasFecha;
        anchos_ = d.anchos;
        // The design's widths apply from the start and are replaced in Cerrar only when the sheet
        // holds a date.
        for (int c = 0; c < anchos_.size(); ++c)
            worksheet_set_column(hoja_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 anchos_[c], formatoColumna(c));
    }

    void Fila(const std::vector<CeldaHoja>& celdas) override {
        // Rows wider than the headers extend the tracked lengths.
        if (largos_.size() < celdas.size()) largos_.resize(celdas.size(), 0);
        for (size_t i = 0; i < celdas.size(); ++i) {
            const CeldaHoja& c = celdas[i];
            const auto columna = static_cast<lxw_col_t>(i);
            int largo = 0;
            switch (c.tipo) {
            case CeldaHoja::Numero:
                worksheet_write_number(hoja_, fila_, columna, c.numero, nullptr);
                largo = largoNumero(c.numero);
                break;
            case CeldaHoja::Fecha: {
                // Only the day is written; any time of day is dropped.
                lxw_datetime momento{c.fecha.year(), c.fecha.month(), c.fecha.day(), 0, 0, 0};
                worksheet_write_datetime(hoja_, fila_, columna, &momento, fecha_);
                hayFechas_ = true;
                largo = 10;
                break;
            }
            case CeldaHoja::Texto:
                // Empty texts are not written, leaving the cell blank.
                if (!c.texto.isEmpty()) texto(fila_, columna, c.texto, nullptr);
                largo = static_cast<int>(c.texto.size());
                break;
            }
            largos_[i] = qMax(largos_[i], largo);
        }
        ++fila_;
    }

    bool Cerrar(QString& error) override {
        // A writer that was never opened fails without setting `error`.
        if (!libro_) return false;
        // The library does not look at the writes of its row file: a failed one would leave the
        // sheet without its last rows and the workbook reported as written.
        if (FILE* filas = hoja_ ? hoja_->optimize_tmpfile : nullptr) {
            const bool vaciado = std::fflush(filas) == 0;
            // errno is read right after fflush, before any other call can change it.
            const int numero = errno;
            if (!vaciado || std::ferror(filas)) {
                error = QStringLiteral("No se pudo escribir el libro: ") +
                        (vaciado ? QStringLiteral("falló la escritura de sus filas.")
                                 : DescripcionErrorSistema(numero) + QLatin1Char('.'));
                Descartar();
                return false;
            }
        }
        // A sheet holding a date has every column fitted to its contents.
        if (hayFechas_)
            for (size_t c = 0; c < largos_.size(); ++c)
                worksheet_set_column(hoja_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                     largos_[c] * 1.1 + 2, formatoColumna(static_cast<int>(c)));
        const lxw_error r = workbook_close(libro_);
        // workbook_close frees the workbook, so the pointer is cleared at once and Descartar will
        // not free it again.
        libro_ = nullptr;
        if (r != LXW_NO_ERROR) {
            // Our sentence first, the library's own text as its detail.
            error = QStringLiteral("No se pudo escribir el libro (%1).")
                        .arg(QString::fromUtf8(lxw_strerror(r)));
            Descartar();
            return false;
        }
        // The temporary output becomes the file at the chosen path only if Confirmar succeeds.
        const bool bien = escritura_->Confirmar();
        if (!bien) error = escritura_->Error();
        escritura_.reset();
        return bien;
    }

    void Descartar() override {
        // Freeing a workbook that was not closed leaves its row file open: closed here.
        if (libro_ && hoja_ && hoja_->optimize_tmpfile) {
            std::fclose(hoja_->optimize_tmpfile);
            hoja_->optimize_tmpfile = nullptr;
        }
        // Every pointer is cleared whatever the state, so Descartar can run more than once.
        if (libro_) lxw_workbook_free(libro_);
        libro_ = nullptr;
        hoja_ = nullptr;
        escritura_.reset();
    }

private:
    void texto(lxw_row_t fila, lxw_col_t columna, const QString& t, lxw_format* formato) {
        const QByteArray b = utf8(t);
        worksheet_write_string(hoja_, fila, columna, b.constData(), formato);
    }
    lxw_format* formatoColumna(int c) const {
        return columnasFecha_.contains(c + 1) ? columnaFecha_ : nullptr;
    }

    std::unique_ptr<EscrituraSegura> escritura_;
    QByteArray archivo_;
    QByteArray carpetaTemporal_;
    lxw_workbook* libro_ = nullptr;
    lxw_worksheet* hoja_ = nullptr;
    lxw_format* titulo_ = nullptr;
    lxw_format* encabezado_ = nullptr;
    lxw_format* fecha_ = nullptr;
    lxw_format* columnaFecha_ = nullptr;
    lxw_row_t fila_ = 0;
    bool hayFechas_ = false;
    std::vector<int> largos_;
    QList<int> columnasFecha_;
    QList<double> anchos_;
};

class EscritorCsv : public EscritorHoja {
public:
    ~EscritorCsv() override { Descartar(); }

    bool Abrir(const QString& ruta, QString& error) override {
        Descartar();
        escritura_ = std::make_unique<EscrituraSegura>(ruta);
        if (!escritura_->Abrir()) {
            error = escritura_->Error();
            escritura_.reset();
            return false;
        }
        // A UTF-8 byte order mark, so spreadsheet programs read the file's encoding.
        escribir(QByteArrayLiteral("\xEF\xBB\xBF"));
        return true;
    }

    void Preparar(const DisenoHoja& d) override {
        const int columnas = static_cast<int>(d.titulos.size());
        if (!d.titulo.isEmpty()) {
            // The title line has as many cells as there are columns, the title first and the date
            // last.
            QStringList linea(qMax(columnas, 1));
            linea[0] = TextoSeguroCsv(d.titulo);
            linea[linea.size() - 1] = d.fecha;
            renglon(linea);
        }
        if (!d.subtitulo.isEmpty()) renglon({TextoSeguroCsv(d.subtitulo)});
        QStringList titulos;
        for (const QString& t : d.titulos)
            titulos << TextoSeguroCsv(t);
        renglon(titulos);
    }

    void Fila(const std::vector<CeldaHoja>& celdas) override {
        QStringList linea;
        linea.reserve(static_cast<qsizetype>(celdas.size()));
        for (const CeldaHoja& c : celdas) {
            switch (c.tipo) {
            case CeldaHoja::Numero:
                // Numbers are written in regional form, so "12,5" under a comma convention.
                linea << TextoNumeroHoja(c.numero);
                break;
            case CeldaHoja::Fecha:
                linea << c.fecha.toString(QStringLiteral("dd/MM/yyyy"));
                break;
            case CeldaHoja::Texto:
                linea << TextoSeguroCsv(c.texto);
                break;
            }
        }
        renglon(linea);
    }

    // A write that failed (a full disk) makes Confirmar fail; either way the file is closed.
    bool Cerrar(QString& error) override {
        if (!escritura_) return false;
        const bool bien = escritura_->Confirmar();
        if (!bien) error = escritura_->Error();
        escritura_.reset();
        return bien;
    }

    void Descartar() override { escritura_.reset(); }

private:
    // Quoting only when needed: a;b"c becomes "a;b""c", with inner quotes doubled.
    static QString campo(const QString& t) {
        if (!t.contains(QLatin1Char(';')) && !t.contains(QLatin1Char('"')) &&
            !t.contains(QLatin1Char('\n')) && !t.contains(QLatin1Char('\r')))
            return t;
        return QLatin1Char('"') + QString(t).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
               QLatin1Char('"');
    }
    void renglon(const QStringList& celdas) {
        QString linea;
        for (int i = 0; i < celdas.size(); ++i) {
            if (i) linea += QLatin1Char(';');
            linea += campo(celdas[i]);
        }
        // Each line ends with CR LF.
        linea += QStringLiteral("\r\n");
        escribir(linea.toUtf8());
    }
    void escribir(const QByteArray& b) {
        // Writes before Abrir or after Cerrar are ignored.
        if (escritura_) escritura_->Dispositivo().write(b);
    }

    std::unique_ptr<EscrituraSegura> escritura_;
};

} // namespace

std::unique_ptr<EscritorHoja> CrearEscritor(FormatoExportacion formato) {
    // Any format other than Csv gets the .xlsx writer.
    if (formato == FormatoExportacion::Csv) return std::make_unique<EscritorCsv>();
    return std::make_unique<EscritorXlsx>();
}

QString ExtensionFormato(FormatoExportacion formato) {
    return formato == FormatoExportacion::Csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
}
