/*
 * Hands out the client's answers in order; asking past the last answer raises InputWanted carrying
 * that question.
 */
#include "commandinput.h"

namespace devserver {

CommandInput::CommandInput(QStringList answers)
    : m_answers(std::move(answers))
{
}

QString CommandInput::next(const QString& question)
{
    if (m_next >= m_answers.size())
        throw InputWanted { question };
    return m_answers.at(m_next++);
}

} // namespace devserver
