#include "builtinlanguages.h"

#include "interaction.h"
#include "languagefactory.h"
#include "sourcetokens.h"

#include <QDir>
#include <QtGlobal>

// Resources of a static library are brought in by name, outside any namespace.
static void initBuiltinSyntax() { Q_INIT_RESOURCE(builtinsyntax); }

namespace builtinlanguages {

namespace {

    // A shipped definition that fails to load is a fault of the build; its
    // message has nobody to go to, the language is simply not there.
    class SilentInteraction : public IInteraction {
    public:
        void showMessage(const QString&) override { }
        Answer askQuestion(const QString&, Buttons) override { return Answer::Cancel; }
        bool inputQuery(const QString&, const QString&, QString&) override { return false; }
        bool showPrompts(const QList<TPromptEntry*>&, QStringList&) override { return false; }
    };

    struct Loaded {
        SilentInteraction interaction;
        TLanguageFactory factory { interaction };

        Loaded()
        {
            initBuiltinSyntax();
            const QDir folder(QStringLiteral(":/torvane/syntax"));
            for (const QString& name : folder.entryList({ QStringLiteral("*.txt") }, QDir::Files))
                factory.loadFile(folder.filePath(name));
            // The lexers build their look-up index on first use: done here,
            // once, so that later use only reads.
            QStringList all;
            factory.languageNames(all);
            for (const QString& name : std::as_const(all))
                TSourceTokens(*factory.languageByName(name)).line(QStringLiteral("X = 1"));
        }
    };

    const Loaded& loaded()
    {
        static const Loaded instance;
        return instance;
    }

} // namespace

const TCustomLanguage* byName(const QString& name) { return loaded().factory.languageByName(name); }

QStringList names()
{
    QStringList all;
    loaded().factory.languageNames(all);
    return all;
}

} // namespace builtinlanguages
