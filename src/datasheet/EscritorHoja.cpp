#include "datasheet/EscritorHoja.h"
#include "datasheet/CeldasHoja.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <xlsxwriter.h>

namespace {

// The temporary name a file is written under until it is complete.
QString nombreTemporal(const QString& ruta) {
    const QFileInfo info(ruta);
    return info.dir().filePath(QStringLiteral(".~") + info.fileName() + QStringLiteral(".parcial"));
}

// Texts longer than a spreadsheet cell holds are cut.
constexpr int kLargoMaximoCelda = 32767;

QByteArray utf8(const QString& texto) {
    return texto.left(kLargoMaximoCelda).toUtf8();
}

// About as many characters as the sheet shows for a number (its whole digits, and a comma and
// up to four decimals when it has a fraction), without writing it.
int largoNumero(double valor) {
    const double absoluto = std::fabs(valor);
    int largo = absoluto >= 1 ? static_cast<int>(std::floor(std::log10(absoluto))) + 1 : 1;
    if (valor < 0) ++largo;
    if (absoluto != std::floor(absoluto)) largo += 5;
    return largo;
}

class EscritorXlsx : public EscritorHoja {
public:
    ~EscritorXlsx() override { Descartar(); }

    bool Abrir(const QString& ruta, QString& error) override {
        ruta_ = ruta;
        temporal_ = nombreTemporal(ruta);
        archivo_ = QFile::encodeName(temporal_);
        lxw_workbook_options opciones{};
        opciones.constant_memory = LXW_TRUE;
        libro_ = workbook_new_opt(archivo_.constData(), &opciones);
        if (!libro_) {
            error = QStringLiteral("No se pudo crear el libro.");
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
        format_set_num_format(columnaFecha_, "d/m/yyyy;@");
        return hoja_ != nullptr;
    }

    void Preparar(const DisenoHoja& d) override {
        const int columnas = static_cast<int>(d.titulos.size());
        largos_.assign(static_cast<size_t>(qMax(columnas, 1)), 0);
        if (!d.titulo.isEmpty()) {
            texto(fila_, 0, d.titulo, titulo_);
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
        columnasFecha_ = d.columnasFecha;
        anchos_ = d.anchos;
        for (int c = 0; c < anchos_.size(); ++c)
            worksheet_set_column(hoja_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 anchos_[c], formatoColumna(c));
    }

    void Fila(const std::vector<CeldaHoja>& celdas) override {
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
                lxw_datetime momento{c.fecha.year(), c.fecha.month(), c.fecha.day(), 0, 0, 0};
                worksheet_write_datetime(hoja_, fila_, columna, &momento, fecha_);
                hayFechas_ = true;
                largo = 10;
                break;
            }
            case CeldaHoja::Texto:
                if (!c.texto.isEmpty()) texto(fila_, columna, c.texto, nullptr);
                largo = static_cast<int>(c.texto.size());
                break;
            }
            largos_[i] = qMax(largos_[i], largo);
        }
        ++fila_;
    }

    bool Cerrar(QString& error) override {
        if (!libro_) return false;
        // A sheet holding a date has every column fitted to its contents.
        if (hayFechas_)
            for (size_t c = 0; c < largos_.size(); ++c)
                worksheet_set_column(hoja_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                     largos_[c] * 1.1 + 2, formatoColumna(static_cast<int>(c)));
        const lxw_error r = workbook_close(libro_);
        libro_ = nullptr;
        if (r != LXW_NO_ERROR) {
            error = QString::fromUtf8(lxw_strerror(r));
            QFile::remove(temporal_);
            return false;
        }
        return renombrar(error);
    }

    void Descartar() override {
        if (libro_) lxw_workbook_free(libro_);
        libro_ = nullptr;
        if (!temporal_.isEmpty()) QFile::remove(temporal_);
    }

private:
    void texto(lxw_row_t fila, lxw_col_t columna, const QString& t, lxw_format* formato) {
        const QByteArray b = utf8(t);
        worksheet_write_string(hoja_, fila, columna, b.constData(), formato);
    }
    lxw_format* formatoColumna(int c) const {
        return columnasFecha_.contains(c + 1) ? columnaFecha_ : nullptr;
    }
    bool renombrar(QString& error) {
        QFile::remove(ruta_);
        if (!QFile::rename(temporal_, ruta_)) {
            error = QStringLiteral("No se pudo dar su nombre al archivo.");
            QFile::remove(temporal_);
            return false;
        }
        temporal_.clear();
        return true;
    }

    QString ruta_;
    QString temporal_;
    QByteArray archivo_;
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
        ruta_ = ruta;
        temporal_ = nombreTemporal(ruta);
        archivo_ = std::fopen(QFile::encodeName(temporal_).constData(), "wb");
        if (!archivo_) {
            error = QStringLiteral("No se pudo crear el archivo.");
            return false;
        }
        escribir(QByteArrayLiteral("\xEF\xBB\xBF"));
        return true;
    }

    void Preparar(const DisenoHoja& d) override {
        const int columnas = static_cast<int>(d.titulos.size());
        if (!d.titulo.isEmpty()) {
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

    bool Cerrar(QString& error) override {
        if (!archivo_) return false;
        const bool bien = !error_ && std::fclose(archivo_) == 0;
        archivo_ = nullptr;
        if (!bien) {
            error = QStringLiteral("No se pudo escribir el archivo.");
            QFile::remove(temporal_);
            return false;
        }
        QFile::remove(ruta_);
        if (!QFile::rename(temporal_, ruta_)) {
            error = QStringLiteral("No se pudo dar su nombre al archivo.");
            QFile::remove(temporal_);
            return false;
        }
        temporal_.clear();
        return true;
    }

    void Descartar() override {
        if (archivo_) std::fclose(archivo_);
        archivo_ = nullptr;
        if (!temporal_.isEmpty()) QFile::remove(temporal_);
    }

private:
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
        linea += QStringLiteral("\r\n");
        escribir(linea.toUtf8());
    }
    void escribir(const QByteArray& b) {
        if (archivo_ && std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), archivo_) !=
                            static_cast<size_t>(b.size()))
            error_ = true;
    }

    QString ruta_;
    QString temporal_;
    std::FILE* archivo_ = nullptr;
    bool error_ = false;
};

} // namespace

std::unique_ptr<EscritorHoja> CrearEscritor(FormatoExportacion formato) {
    if (formato == FormatoExportacion::Csv) return std::make_unique<EscritorCsv>();
    return std::make_unique<EscritorXlsx>();
}

QString ExtensionFormato(FormatoExportacion formato) {
    return formato == FormatoExportacion::Csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
}
