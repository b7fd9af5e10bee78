#pragma once
// The value types of the expression language, its exceptions and the three rounding rules
// that the Round functions and the evaluator's rounding modes share.

#include <cstdint>
#include <string>

#include "platform/rtl/SysUtils.h"

enum TExpressionType : uint8_t {
  TBoolean = 0,
  TDouble = 1,
  TReference = 2,
  TUnknown = 3,
  TNil = 4,
};

// The display text of a type, as messages and exceptions show it ("unkown" is the name users
// have always seen in their messages, so it stays).
std::string TypeName(TExpressionType type);

// ---------------------------------------------------------------- exceptions

TL_DECLARE_EXCEPTION(EdocExpressionException, Exception)
TL_DECLARE_EXCEPTION(EInvalidExpression, EdocExpressionException)
TL_DECLARE_EXCEPTION(EUnterminatedComment, EdocExpressionException)
TL_DECLARE_EXCEPTION(EDivisionByZero, EdocExpressionException)
TL_DECLARE_EXCEPTION(EInvalidNumber, EdocExpressionException)
TL_DECLARE_EXCEPTION(ECircularReference, EdocExpressionException)
TL_DECLARE_EXCEPTION(EInvalidExpressionReference, EdocExpressionException)
// A result set met a tree whose paths differ from the trees added before it.
TL_DECLARE_EXCEPTION(EInvalidExpressionTreeStructure, EdocExpressionException)

namespace tl {
// A chain of references deeper than the evaluation can follow without exhausting the stack.
TL_DECLARE_EXCEPTION(EExpressionTooDeep, EdocExpressionException)
} // namespace tl

// An operator met an operand of the wrong type. The evaluating state turns it into message
// 992020 and replaces the message by that text before it passes on.
class EInvalidOperandType : public EdocExpressionException {
public:
  EInvalidOperandType(std::string operandText, std::string operandType, std::string operatorText,
                      std::string expectedType)
      : EdocExpressionException("Invalid operand type"), OperandText(std::move(operandText)),
        OperandType(std::move(operandType)), OperatorText(std::move(operatorText)),
        ExpectedType(std::move(expectedType)) {}
  std::string OperandText;
  std::string OperandType;
  std::string OperatorText;
  std::string ExpectedType;
};

class EInvalidArgumentType : public EdocExpressionException {
public:
  EInvalidArgumentType(std::string argumentText, std::string argumentType, std::string expectedType,
                       std::string functionName)
      : EdocExpressionException("Invalid argument type"), ArgumentText(std::move(argumentText)),
        ArgumentType(std::move(argumentType)), ExpectedType(std::move(expectedType)),
        FunctionName(std::move(functionName)) {}
  std::string ArgumentText;
  std::string ArgumentType;
  std::string ExpectedType;
  std::string FunctionName;
};

// ---------------------------------------------------------------- rounding

// Halves away from zero; the extra 0.00001 of a unit lifts values that binary representation
// left just below a half.
double RoundHalfTo(double value, double decimals);
// Away from zero to the next multiple of 10^-decimals; a value within 1e-10 of a multiple is
// that multiple. Negative values round their magnitude, so RoundUpTo(-x) = -RoundUpTo(x).
double RoundUpTo(double value, double decimals);
// Toward zero; a value within 1e-10 below the next multiple counts as that multiple. Negative
// values round their magnitude, so the guard works for them too.
double RoundDownTo(double value, double decimals);
