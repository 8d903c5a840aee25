#pragma once

#include <QString>
#include <QStringList>

namespace devserver {

// The answers that the client has given to a running command's questions so
// far. A verb asks all its questions before it changes anything: a question
// that has no answer yet stops the verb (InputWanted), the client is shown
// the question, and the verb runs again from the start with one answer more
// once the client answers.
class CommandInput {
public:
    explicit CommandInput(QStringList answers = {});

    // The answer to the next question; none yet: raises InputWanted.
    QString next(const QString& question);
    const QStringList& answers() const { return m_answers; }

private:
    QStringList m_answers;
    qsizetype m_next = 0;
};

// Raised by a question that has no answer yet; carries the text the client
// is shown (lines end in a line feed; the question itself has none).
struct InputWanted {
    QString question;
};

} // namespace devserver
