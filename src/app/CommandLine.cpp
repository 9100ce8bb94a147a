// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "Error.h"
#include "ErrorBox.h"
#include "KeyboardFile.h"
#include "QtTranslations.h"
#include "Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

QString stopWithUsageError(QCommandLineParser &parser, const QString &error)
{
    return QStringLiteral("qirvan : %1\n\n%2").arg(error, parser.helpText());
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Écrire l'arabe à la souris ou depuis un clavier latin."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Affiche cette aide"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Affiche la version"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("fichier"),
                                 QStringLiteral("Fichier clavier (.clav) à charger dans la table des touches"),
                                 QStringLiteral("[fichier.clav]"));

    CommandLine result;
    if (!parser.parse(arguments)) {
        result.exitCode = 1;
        result.output = stopWithUsageError(parser, parser.errorText());
        return result;
    }
    if (parser.isSet(help)) {
        result.exitCode = 0;
        result.output = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.exitCode = 0;
        result.output =
            QStringLiteral("qirvan %1\n").arg(QString::fromStdU16String(std::u16string(qirvan::versionText)));
        return result;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        result.exitCode = 1;
        result.output = stopWithUsageError(parser, QStringLiteral("un seul fichier clavier à la fois."));
        return result;
    }
    if (!files.isEmpty())
        result.keyboardFile = files.first();
    return result;
}

CommandLine readCommandLine(int argc, char **argv)
{
    if (argc <= 1)
        return {};
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);

    int coreArgc = 1;
    QCoreApplication reader(coreArgc, argv);
    installQtTranslations();
    CommandLine result = parseCommandLine(arguments);
    if (result.exitCode) {
        const QByteArray bytes = result.output.toLocal8Bit();
        std::FILE *stream = *result.exitCode == 0 ? stdout : stderr;
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
        std::fflush(stream);
    }
    return result;
}

void openKeyboardFileArgument(const QString &fileName, const std::function<void(const QString &)> &load)
{
    if (fileName.isEmpty())
        return;
    runGuarded([&] {
        if (!qirvan::fileExists(QFile::encodeName(fileName).toStdString()))
            throw qirvan::Error(qirvan::keyboardFileMissingMessage);
        load(fileName);
    });
}
