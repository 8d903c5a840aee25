#include "memorysource.h"
#include "query/expressionevaluator.h"

#include <gtest/gtest.h>

using namespace devserver;

namespace {

// One record (id "C1") with a dictionary of two names, and a file for XLATE.
class FixedContext : public IExpressionContext {
public:
    QString recordId() const override { return "C1"; }
    QString record() const override { return MemorySource::rec("Smith^10]20^abc"); }
    std::optional<QString> dictionaryValue(const QString& name) override
    {
        if (name == "NAME")
            return QString("Smith");
        if (name == "QTY")
            return QString("4");
        return std::nullopt;
    }
    std::optional<QString> readRecord(const QString& file, const QString& id) override
    {
        if (file == "CITIES" && id == "Paris")
            return MemorySource::rec("France^EUR");
        return std::nullopt;
    }
    CommandBudget& budget() override { return m_budget; }

private:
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
    EXPECT_EQ(evaluator.evaluate(**parsed), c.expected);
}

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
    ASSERT_EQ(parsed.has_value(), c.parses) << error.toStdString();
    if (!parsed) {
        EXPECT_FALSE(error.isEmpty());
        return;
    }
    FixedContext context;
    ExpressionEvaluator evaluator(context);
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

TEST(ExpressionLimits, DeepNestingIsAnErrorNotACrash)
{
    const QString deep = QString(5000, u'(') + u'1' + QString(5000, u')');
    QString error;
    EXPECT_FALSE(parseExpression(deep, &error).has_value());
    EXPECT_TRUE(error.contains("nested too deeply")) << error.toStdString();
    const QString fine = QString(50, u'(') + u'1' + QString(50, u')');
    EXPECT_TRUE(parseExpression(fine, &error).has_value());
}

} // namespace
