/*
 * Builds and writes the connection shortcut. ArgumentosConexion gives the program's arguments, and
 * ContenidoAccesoDirecto quotes each one with ArgumentoExec and assembles the launcher text.
 * CrearAccesoDirecto writes that text into a folder such as the one CarpetaEscritorio finds, which
 * asks xdg-user-dir under the home from `entorno` and then falls back to fixed names. No function
 * keeps state between calls.
 */
#include "startup/AccesoDirecto.h"
#include "platform/Entorno.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

QString NombreAccesoDirecto() {
    return QStringLiteral("Dared Iraved.desktop");
}

QString CarpetaEscritorio(const Entorno& entorno) {
    QString inicio = entorno.Variable(QStringLiteral("HOME"));
    if (inicio.isEmpty()) inicio = QDir::homePath();

    QStringList candidatas;
    // The tool runs with HOME from `entorno`, and with XDG_CONFIG_HOME either from `entorno` or
    // removed, so its answer belongs to that home and not to values this process inherited.
    QProcess xdg;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("HOME"), inicio);
    const QString config = entorno.Variable(QStringLiteral("XDG_CONFIG_HOME"));
    if (config.isEmpty())
        ambiente.remove(QStringLiteral("XDG_CONFIG_HOME"));
    else
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    xdg.setProcessEnvironment(ambiente);
    xdg.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("DESKTOP")});
    // Any failure (not started, over five seconds, crash, nonzero exit) leaves only the two fixed
    // candidates.
    if (xdg.waitForFinished(5000) && xdg.exitStatus() == QProcess::NormalExit &&
        xdg.exitCode() == 0) {
        const QString respuesta = QString::fromLocal8Bit(xdg.readAllStandardOutput()).trimmed();
        // The tool answers the home folder itself when no desktop is configured for it.
        if (!respuesta.isEmpty() && QDir(respuesta) != QDir(inicio)) candidatas << respuesta;
    } else if (xdg.state() != QProcess::NotRunning) {
        // A tool still running after the wait is killed and given one more second to end.
        xdg.kill();
        xdg.waitForFinished(1000);
    }
    candidatas << QDir(inicio).filePath(QStringLiteral("Desktop"))
               << QDir(inicio).filePath(QStringLiteral("Escritorio"));

    for (const QString& c : candidatas)
        if (QFileInfo(c).isDir()) return c;
    // When no candidate is a folder, the first one is created and returned: the tool's answer if
    // it gave one, else HOME/Desktop.
    QDir().mkpath(candidatas.first());
    return candidatas.first();
}

QStringList ArgumentosConexion(const QString& servidor, const QString& base,
                               const QString& usuario) {
    QStringList r;
    // Values are trimmed and blank ones dropped; servidor " srv " with an empty base and usuario
    // gives just "@server=srv;".
    if (!servidor.trimmed().isEmpty())
        r << QStringLiteral("@server=") + servidor.trimmed() + QLatin1Char(';');
    if (!base.trimmed().isEmpty())
        r << QStringLiteral("@dbname=") + base.trimmed() + QLatin1Char(';');
    if (!usuario.trimmed().isEmpty())
        r << QStringLiteral("@usuario=") + usuario.trimmed() + QLatin1Char(';');
    return r;
}

QString ArgumentoExec(const QString& argumento) {
    QString entre;
    for (const QChar c : argumento) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            entre += QLatin1Char('\\');
        // A launcher's value is one line.
        entre += (c == QLatin1Char('\n') || c == QLatin1Char('\r')) ? QChar(QLatin1Char(' ')) : c;
    }
    // Example: a"b%c is a\"b%c inside the quotes; then the backslash and the percent sign are
    // doubled, ending as "a\\"b%%c".
    QString valor = QLatin1Char('"') + entre + QLatin1Char('"');
    valor.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    valor.replace(QLatin1Char('%'), QLatin1String("%%"));
    return valor;
}

QString ContenidoAccesoDirecto(const QString& programa, const QStringList& argumentos,
                               const QString& icono, const QString& carpetaAplicacion) {
    QStringList exec;
    // The VQ_CARPETA_APLICACION assignment goes through ArgumentoExec like any argument, so a
    // folder with spaces stays one word after env.
    if (!carpetaAplicacion.isEmpty())
        exec << QStringLiteral("env")
             << ArgumentoExec(QStringLiteral("VQ_CARPETA_APLICACION=") + carpetaAplicacion);
    exec << ArgumentoExec(programa);
    for (const QString& a : argumentos)
        exec << ArgumentoExec(a);

    QString t;
    t += QStringLiteral("[Desktop Entry]\n");
    t += QStringLiteral("Type=Application\n");
    t += QStringLiteral("Version=1.0\n");
    t += QStringLiteral("Name=Dared Iraved\n");
    t += QStringLiteral("Exec=") + exec.join(QLatin1Char(' ')) + QLatin1Char('\n');
    if (!icono.isEmpty()) {
        QString i = icono;
        // The icon path only has its backslashes doubled; it is not quoted.
        i.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        t += QStringLiteral("Icon=") + i + QLatin1Char('\n');
    }
    t += QStringLiteral("Terminal=false\n");
    return t;
}

QString CrearAccesoDirecto(const QString& carpeta, const QString& contenido) {
    const QString ruta = QDir(carpeta).filePath(NombreAccesoDirecto());
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
    const QByteArray datos = contenido.toUtf8();
    if (f.write(datos) != datos.size()) return QString();
    f.close();
    // The execute bits are added to the permissions the file already has, for owner, group and
    // others.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser |
                     QFileDevice::ExeGroup | QFileDevice::ExeOther);
    return ruta;
}
