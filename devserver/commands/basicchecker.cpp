#include "basicchecker.h"

#include "builtinlanguages.h"
#include "programchecker.h"

namespace devserver {

BasicChecker::BasicChecker(QString file, IncludeExists includeExists)
    : m_file(std::move(file))
    , m_includeExists(std::move(includeExists))
{
}

QList<BasicDiagnostic> BasicChecker::check(const QStringList& lines) const
{
    const TCustomLanguage* language = builtinlanguages::byName(builtinlanguages::defaultBasic());
    if (!language)
        return { { 1, QStringLiteral("The BASIC language definition is missing from this server") } };
    // This server is the compiler: an include it cannot find is missing,
    // wherever the include looks.
    TCheckSources sources;
    sources.readInclude = [this](const QString& file, const QString& item, bool, QStringList&) {
        return m_includeExists(file, item) ? TCheckSources::Found::Read : TCheckSources::Found::Missing;
    };
    QList<BasicDiagnostic> faults;
    for (const TCheckProblem& problem : TProgramChecker(*language, sources).check(lines, m_file))
        if (problem.isError())
            faults.append({ problem.line + 1, problem.message });
    return faults;
}

} // namespace devserver
