#pragma once
#include "platform/Entorno.h"
#include <QHash>

// The real machine. Environment variables are looked up by their exact name first and then
// without regard to case, as the family's programs expect ("temp" finds TEMP).
class EntornoSistema : public Entorno {
public:
    QDateTime Ahora() const override;
    QString NombrePC() const override;
    // USER, else LOGNAME, else "usuario".
    QString UsuarioSistema() const override;
    QString Variable(const QString& nombre) const override;
    // VQ_CARPETA_APLICACION when set; else the executable's folder when it is writable and not
    // the bin folder of an installed program (platform/ArchivosInstalados.h); else the per-user
    // data folder (created when missing).
    QString CarpetaAplicacion() const override;
    QString CarpetaAlternativa() const override;
    // Upper-case base name of the executable; "TARIFAS" when there is no application object.
    QString NombreEjecutable() const override;
};

// A fixed machine for tests: every answer is a public member.
class EntornoFijo : public Entorno {
public:
    QDateTime ahora;
    QString nombrePC = QStringLiteral("PC-PRUEBA");
    QString usuario = QStringLiteral("usuario");
    QHash<QString, QString> variables;
    QString carpetaAplicacion;
    QString carpetaAlternativa;
    QString nombreEjecutable = QStringLiteral("TARIFAS");

    QDateTime Ahora() const override { return ahora; }
    QString NombrePC() const override { return nombrePC; }
    QString UsuarioSistema() const override { return usuario; }
    // Exact name first, then without regard to case.
    QString Variable(const QString& nombre) const override;
    QString CarpetaAplicacion() const override { return carpetaAplicacion; }
    QString CarpetaAlternativa() const override { return carpetaAlternativa; }
    QString NombreEjecutable() const override { return nombreEjecutable; }
};
