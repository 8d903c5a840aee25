/*
 * Serves the cross-reference build through a live server session. handleOf opens each file on
 * first use and caches its handle. finished(), also called by the destructor, closes them all. A
 * file that fails to open is not cached, so a later call tries again. Select lists arrive as one
 * string split on the field mark.
 */
#include "sessionsource.h"

#include "customsession.h"

namespace {

constexpr char16_t FieldMark = 0x00FE;

QStringList idsOf(const QString& list)
{
    QStringList ids = list.split(QChar(FieldMark));
    // An empty list or a trailing mark would otherwise give empty ids.
    ids.removeAll(QString());
    return ids;
}

} // namespace

TSessionXrefSource::TSessionXrefSource(TCustomSession& session, FileLister listFiles)
    : fSession(session)
    , fListFiles(std::move(listFiles))
{
}

TSessionXrefSource::~TSessionXrefSource() { finished(); }

bool TSessionXrefSource::sourceFiles(QStringList& files, QString& error) { return fListFiles(files, error); }

int TSessionXrefSource::handleOf(const QString& file)
{
    const auto known = fHandles.constFind(file);
    if (known != fHandles.constEnd())
        return *known;
    int handle = -1;
    if (!fSession.OpenFile(file, handle))
        return -1;
    fHandles.insert(file, handle);
    return handle;
}

bool TSessionXrefSource::itemIds(const QString& file, QStringList& ids, QString& error)
{
    const int handle = handleOf(file);
    QString list;
    if (handle < 0 || !fSession.SelectFile(handle, list)) {
        // The session's last error covers both a failed open and a failed select.
        error = fSession.GetLastError();
        return false;
    }
    ids = idsOf(list);
    return true;
}

bool TSessionXrefSource::readItem(const QString& file, const QString& id, QString& record)
{
    const int handle = handleOf(file);
    return handle >= 0 && fSession.Read(handle, id, record);
}

bool TSessionXrefSource::vocNames(QStringList& names)
{
    QString list;
    // The VOC is opened once, on first need; vocRecord does not open it, so it answers false until
    // vocNames has.
    if (fSession.VOCFile() < 0)
        fSession.OpenVOC();
    if (fSession.VOCFile() < 0 || !fSession.SelectFile(fSession.VOCFile(), list))
        return false;
    names = idsOf(list);
    return true;
}

bool TSessionXrefSource::vocRecord(const QString& name, QString& record)
{
    return fSession.VOCFile() >= 0 && fSession.Read(fSession.VOCFile(), name, record);
}

void TSessionXrefSource::finished()
{
    for (const int handle : std::as_const(fHandles))
        fSession.CloseFile(handle);
    fHandles.clear();
}
