/*
 * Checks the expression parser and evaluator against a fixed context. Each case text goes through
 * parseExpression first, and only a parsed tree is handed to an ExpressionEvaluator built over a
 * new FixedContext, which supplies the record, the dictionary names and the XLATE file.
 * Table-driven tests either compare results or require a parse error or a thrown ExpressionError.
 * The limit tests build very long chains and deep nesting, and check that the parser accepts the
 * first and rejects the second with a message.
 */
#include "memorysource.h"
#include "query/expressionevaluator.h"

#include <gtest/gtest.h>

using namespace devserver;

namespace {

// One record (id "C1") with a dictionary of two names, and a file for XLATE.
class FixedContext : public IExpressionContext {
public:
    QString recordId() const override { return "C1"; }
    // The extraction cases expect '^' to split fields and ']' to split values, so field 2, value 2
    // is "20". LEN(@RECORD) expects 15, one per character of this text.
    QString record() const override { return MemorySource::rec("Smith^10]20^abc"); }
    std::optional<QString> dictionaryValue(const QString& name) override
    {
        if (name == "NAME")
            return QString("Smith");
        if (name == "QTY")
            return QString("4");
        // Any other name gives no value, and the UnknownName fault case relies on this to make
        // evaluation throw.
        return std::nullopt;
    }
    std::optional<QString> readRecord(const QString& file, const QString& id) override
    {
        if (file == "CITIES" && id == "Paris")
            return MemorySource::rec("France^EUR");
        // Only the Paris record exists, so Rome exercises the missing-record branch of XLATE.
        return std::nullopt;
    }
    CommandBudget& budget() override { return m_budget; }

private:
    // Each test builds its own context, so budget use never carries across cases.
    CommandBudget m_budget;
};

struct EvalCase {
    const char* name;
    const char* expression;
    QString expected;
};

class EvalTable : public ::testing::TestWithParam<EvalCase> { };

TEST_P(EvalTable, Evaluates)
{
    const EvalCase& c = GetParam();
    QString error;
    const auto parsed = parseExpression(QString::fromLatin1(c.expression), &error);
    ASSERT_TRUE(parsed.has_value()) << error.toStdString();
    FixedContext context;
    ExpressionEvaluator evaluator(context);
    // The first * opens the optional and the second reaches the tree it holds.
    EXPECT_EQ(evaluator.evaluate(**parsed), c.expected);
}

// Cases are named by their name field, so each must be a unique identifier. QTY * 2 + 1 : 'x'
// gives 4*2+1 = 9 and then "9x", so arithmetic binds tighter than ':'. CONVERT maps 'm' to 'M' and
// drops 'h', which has no counterpart, turning Smith into SMit. NAME[2,3] takes three characters
// starting at the second, giving "mit". MD2 scales 12.345 by 100 and rounds it to 1235.
INSTANTIATE_TEST_SUITE_P(Expressions, EvalTable,
    ::testing::Values(EvalCase { "Id", "@ID", "C1" }, EvalCase { "FieldExtract", "@RECORD<1>", "Smith" },
        EvalCase { "ValueExtract", "@RECORD<2,2>", "20" }, EvalCase { "MissingField", "@RECORD<9>", "" },
        EvalCase { "Concatenation", "NAME:'-':@ID", "Smith-C1" },
        EvalCase { "ArithmeticBeforeConcatenation", "QTY * 2 + 1 : 'x'", "9x" },
        EvalCase { "Upcase", "UPCASE(NAME)", "SMITH" }, EvalCase { "Downcase", "DOWNCASE('AbC')", "abc" },
        EvalCase { "ConvertDrops", "CONVERT('mh', 'M', NAME)", "SMit" },
        EvalCase { "XlateField", "XLATE('CITIES', 'Paris', 2, 'X')", "EUR" },
        EvalCase { "XlateMissingX", "XLATE('CITIES', 'Rome', 1, 'X')", "" },
        EvalCase { "XlateMissingC", "XLATE('CITIES', 'Rome', 1, 'C')", "Rome" },
        EvalCase { "CharAndSeq", "SEQ(CHAR(65))", "65" },
        EvalCase { "LessThanIsNotExtraction", "QTY < 5", "1" },
        EvalCase { "WordOperators", "QTY GE 4 AND NAME EQ 'Smith'", "1" },
        EvalCase { "NumericEquality", "'0900' = 900", "1" },
        EvalCase { "IfThenElse", "IF QTY > 3 THEN 'big' ELSE 'small'", "big" },
        EvalCase { "Substring", "NAME[2,3]", "mit" }, EvalCase { "Division", "7 / 2", "3.5" },
        EvalCase { "Field", "FIELD('a.b.c', '.', 2)", "b" }, EvalCase { "RecordMarks", "LEN(@RECORD)", "15" },
        EvalCase { "HugeFieldNumber", "@RECORD<99999999999999999999>", "" },
        EvalCase { "HugeSpaceIsBounded", "LEN(SPACE(99999999999999999999999))", "65535" },
        EvalCase { "NonDateStaysAsItIs", "OCONV('abc', 'D4/')", "abc" },
        EvalCase { "DateConversion", "OCONV('18263', 'D4/')", "12/31/2017" },
        EvalCase { "ScaledConversion", "ICONV('12.345', 'MD2')", "1235" }),
    [](const auto& info) { return std::string(info.param.name); });

struct FaultCase {
    const char* name;
    const char* expression;
    bool parses; // false: a parse error; true: a run-time fault
};

class FaultTable : public ::testing::TestWithParam<FaultCase> { };

TEST_P(FaultTable, ReportsInsteadOfCrashing)
{
    const FaultCase& c = GetParam();
    QString error;
    const auto parsed = parseExpression(QString::fromLatin1(c.expression), &error);
    // A mismatch prints the parser's message, if there is one.
    ASSERT_EQ(parsed.has_value(), c.parses) << error.toStdString();
    if (!parsed) {
        // Every rejected text must come with a message.
        EXPECT_FALSE(error.isEmpty());
        return;
    }
    FixedContext context;
    ExpressionEvaluator evaluator(context);
    // @RECORD<3> is "abc", so adding 1 to it must fault rather than produce a number.
    EXPECT_THROW(evaluator.evaluate(**parsed), ExpressionError);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTable,
    ::testing::Values(FaultCase { "UnclosedCall", "UPCASE(NAME", false },
        FaultCase { "UnterminatedString", "'abc", false }, FaultCase { "DanglingOperator", "NAME :", false },
        FaultCase { "Empty", "   ", false }, FaultCase { "StrayCharacter", "NAME ; 1", false },
        FaultCase { "IfWithoutElse", "IF 1 THEN 2", false },
        FaultCase { "TextInArithmetic", "@RECORD<3> + 1", true },
        FaultCase { "DivisionByZero", "QTY / 0", true }, FaultCase { "UnknownName", "NOSUCH", true },
        FaultCase { "UnknownFunction", "FROB(1)", true },
        FaultCase { "WrongArgumentCount", "UPCASE(1, 2)", true }),
    [](const auto& info) { return std::string(info.param.name); });

// Joins count copies, so there are count - 1 joiners, and a count of 0 yields an empty string.
QString repeated(const QString& term, const QString& joiner, int count)
{
    QStringList terms;
    for (int i = 0; i < count; ++i)
        terms.append(term);
    return terms.join(joiner);
}

// Chains of any length are lists, not deep trees: they parse, evaluate and
// are freed without deep recursion.
TEST(ExpressionLimits, LongChainsOfEveryOperatorEvaluate)
{
    const struct {
        const char* op;
        const char* term;
        QString expected;
    } chains[] = {
        { "+", "1", "30000" },
        { "*", "1", "1" },
        { ":", "'a'", QString(30000, u'a') },
        { " AND ", "1", "1" },
        { " OR ", "0", "0" },
        { "=", "1", "1" },
    };
    // With 30000 terms, "+" over ones sums to 30000, and ":" over 'a' builds a 30000-character
    // string.
    for (const auto& c : chains) {
        const QString text = repeated(QString::fromLatin1(c.term), QString::fromLatin1(c.op), 30000);
        QString error;
        const auto parsed = parseExpression(text, &error);
        ASSERT_TRUE(parsed.has_value()) << c.op << error.toStdString();
        FixedContext context;
        EXPECT_EQ(ExpressionEvaluator(context).evaluate(**parsed), c.expected) << c.op;
    }
}

// Nesting of every kind is bounded, so that evaluating and freeing the tree
// stay well within the stack.
TEST(ExpressionLimits, DeepNestingOfEveryKindIsAnErrorNotACrash)
{
    const struct {
        const char* kind;
        QString open;
        QString close;
    } kinds[] = {
        { "parentheses", "(", ")" },
        { "negation", "-", "" },
        { "calls", "UPCASE(", ")" },
        { "call arguments", "CONVERT('a','b',", ")" },
        { "conditions", "IF 1 THEN ", " ELSE 0" },
        { "concatenated parentheses", "'x':(", ")" },
        // Each "<" is first tried as an extraction, then read as a comparison
        // of the same text: read once, not twice per level (the fuzzer's
        // "D<-(D<-(1+ ..." took 36 s).
        { "comparisons first read as extractions", "D<(", ")" },
        { "comparisons with a later '>'", "D<(", "):'x'>1" },
    };
    for (const auto& k : kinds) {
        for (const int depth : { 50, 5000 }) {
            // For conditions at depth 2 this builds "IF 1 THEN IF 1 THEN 1 ELSE 0 ELSE 0".
            const QString text = k.open.repeated(depth) + u'1' + k.close.repeated(depth);
            QString error;
            const auto parsed = parseExpression(text, &error);
            // Depth 50 must stay legal, while depth 5000 must be refused with the depth message
            // rather than parsed.
            if (depth == 50) {
                EXPECT_TRUE(parsed.has_value()) << k.kind << ": " << error.toStdString();
            } else {
                EXPECT_FALSE(parsed.has_value()) << k.kind;
                EXPECT_TRUE(error.contains("nested too deeply")) << k.kind << ": " << error.toStdString();
            }
        }
    }
    // Postfix operators nest without parentheses.
    for (const char* postfix : { "<1> ", "[1,1]" }) {
        QString error;
        EXPECT_TRUE(
            parseExpression("@RECORD" + QString::fromLatin1(postfix).repeated(50), &error).has_value())
            << postfix;
        // 30000 repeated postfixes exceed the bound just as deep prefixes do.
        EXPECT_FALSE(parseExpression("@RECORD" + QString::fromLatin1(postfix).repeated(30000), &error));
        EXPECT_TRUE(error.contains("nested too deeply")) << postfix << ": " << error.toStdString();
    }
}

} // namespace
