/*
 * Reads the program's arguments as pairs of an option and its value. The options the program
 * itself knows set fields of ProgramOptions; every other option is handed to
 * ServerSettings::setOption, whose answer decides success. --help ends parsing at once. Afterwards
 * --root must have been given, and --set-password and --create-account must not both have been
 * given.
 */
#include "programoptions.h"

#include <QStringDecoder>

#include <optional>

namespace devserver {

namespace {

    void setError(QString* error, const QString& text)
    {
        if (error)
            *error = text;
    }

    // The argument as text; nothing when its bytes are not valid UTF-8 (a
    // name made of replacement characters would not be the one typed).
    std::optional<QString> decodeArgument(const char* bytes)
    {
        // A fresh decoder for each argument, so an error in one value never carries over to the
        // next.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(QByteArrayView(bytes));
        if (decoder.hasError())
            return std::nullopt;
        return text;
    }

    bool takeValue(const QString& option, const QString& value, ProgramOptions& options, QString* error)
    {
        bool ok = true;
        if (option == QLatin1String("--root"))
            options.root = value;
        else if (option == QLatin1String("--listen"))
            options.address = value;
        else if (option == QLatin1String("--port"))
            options.port = value.toInt(&ok);
        else if (option == QLatin1String("--set-password"))
            options.setPasswordUser = value;
        else if (option == QLatin1String("--create-account"))
            options.createAccountName = value;
        else
            return options.settings.setOption(option, value, error);
        // Only --port can make ok false.
        if (!ok)
            setError(error, QStringLiteral("%1: not a number: %2").arg(option, value));
        return ok;
    }

} // namespace

bool parseProgramOptions(int argc, const char* const* argv, ProgramOptions& options, QString* error)
{
    // The error starts empty, so after a failure it holds only the message of the step that
    // failed.
    setError(error, QString());
    for (int i = 1; i < argc; ++i) {
        // Option names are decoded in the local 8-bit encoding; only values must be valid UTF-8.
        const QString option = QString::fromLocal8Bit(argv[i]);
        // Arguments after --help are never looked at: "--root x --help --bogus" parses
        // successfully.
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            options.help = true;
            return true;
        }
        // Every argument other than --help takes the next one as its value. A lone last argument,
        // even an unknown one, is reported as needing a value.
        if (i + 1 >= argc) {
            setError(error, QStringLiteral("%1 needs a value").arg(option));
            return false;
        }
        // The same option given twice keeps the later value: "--port 1 --port 2" gives 2.
        const std::optional<QString> value = decodeArgument(argv[++i]);
        if (!value) {
            setError(error, QStringLiteral("%1: the value is not valid UTF-8 text").arg(option));
            return false;
        }
        // Empty values are refused here, so the check for root below catches only a missing
        // --root.
        if (value->isEmpty()) {
            setError(error, QStringLiteral("%1 needs a value; it was given an empty one").arg(option));
            return false;
        }
        if (!takeValue(option, *value, options, error))
            return false;
    }
    if (options.root.isEmpty()) {
        setError(error, QStringLiteral("--root is required"));
        return false;
    }
    if (!options.setPasswordUser.isEmpty() && !options.createAccountName.isEmpty()) {
        setError(error, QStringLiteral("--set-password and --create-account cannot be given together"));
        return false;
    }
    return true;
}

} // namespace devserver
