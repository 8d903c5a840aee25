#include "dynarray.h"
#include "recordtext.h"

#include <QList>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

TEST(RecordText, FieldMarksBecomeLineBreaksAndBack)
{
    const QString record = QStringLiteral("A") + FieldMark + QStringLiteral("B1") + ValueMark + QStringLiteral("B2")
        + FieldMark + SubValueMark + TextMark;
    const QString text = RecordToEditorText(record);
    EXPECT_EQ(text, QStringLiteral("A\r\nB1") + ValueMark + QStringLiteral("B2\r\n") + SubValueMark + TextMark);
    EXPECT_EQ(EditorTextToRecord(text), record);
    EXPECT_EQ(EditorTextToRecord(QStringLiteral("x\r\n\r\ny")), QStringLiteral("x") + FieldMark + FieldMark + "y");
    EXPECT_EQ(EditorTextToRecord(QStringLiteral("lone\rcr\nlf")), QStringLiteral("lone\rcr\nlf"));
}

// Records built from every mark, ordinary and non-Latin text, and lone CR and
// LF characters, but never a CR LF pair of their own, survive the way
// through the editor unchanged; made straight into UTF-8 they give the
// bytes of the editor's text.
TEST(RecordText, RandomRecordsSurviveTheRoundTrip)
{
    const QList<QChar> alphabet { FieldMark, ValueMark, SubValueMark, TextMark, QLatin1Char('a'), QLatin1Char('Z'),
        QLatin1Char(' '), QLatin1Char('\r'), QLatin1Char('\n'), QChar(0x00E9), QChar(0x20AC), QChar(0xFF) };
    QRandomGenerator random(20161231);
    for (int round = 0; round < 2000; ++round) {
        QString record;
        const int length = int(random.bounded(40));
        for (int i = 0; i < length; ++i)
            record += alphabet.at(int(random.bounded(alphabet.size())));
        if (record.contains(QLatin1String("\r\n")))
            continue;
        const QString back = EditorTextToRecord(RecordToEditorText(record));
        ASSERT_EQ(back, record) << "round " << round;
        ASSERT_EQ(RecordToEditorUtf8(record), RecordToEditorText(record).toUtf8()) << "round " << round;
    }
}

} // namespace
