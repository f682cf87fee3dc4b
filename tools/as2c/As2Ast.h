// The syntax tree of ActionScript 2 sources: expressions, statements, functions, classes, files.
#pragma once

#include "tools/as2c/As2Diagnostics.h"

#include <memory>
#include <string>
#include <vector>

namespace kvtools {

struct As2Expr;
struct As2Stmt;
struct As2Function;
using As2ExprPtr = std::unique_ptr<As2Expr>;
using As2StmtPtr = std::unique_ptr<As2Stmt>;
using As2StmtList = std::vector<As2StmtPtr>;

enum class As2ExprKind {
    Number,      // number, isInteger
    String,      // text
    Boolean,     // number != 0
    Null,
    Undefined,
    Identifier,  // text
    This,
    Super,
    Member,      // a.text
    Index,       // a[b]
    Call,        // a(list)
    New,         // new a(list)
    Unary,       // op a: "-", "+", "!", "~", "typeof", "void", "delete"
    Update,      // op "++"/"--" on a, prefix or postfix
    Binary,      // a op b
    Logical,     // a "&&"/"||" b
    Conditional, // a ? b : c
    Assign,      // a op b, op "=" or a compound operator such as "+="
    Sequence,    // list, comma separated
    Function,    // function literal
    ArrayLiteral,
    ObjectLiteral, // keys[i]: list[i]
};

struct As2Expr {
    As2ExprKind kind;
    As2Position position;
    std::string text;
    std::string op;
    double number = 0;
    bool isInteger = false;
    bool prefix = false;
    int height = 1; // longest path to a leaf; bounded so that walking the tree cannot exhaust the stack
    As2ExprPtr a, b, c;
    std::vector<As2ExprPtr> list;
    std::vector<std::string> keys;
    std::unique_ptr<As2Function> function;

    As2Expr(As2ExprKind k, const As2Position& p) : kind(k), position(p) {}
};

// A number, string, boolean, null or undefined literal.
inline bool IsLiteral(const As2Expr& expr)
{
    switch (expr.kind) {
    case As2ExprKind::Number:
    case As2ExprKind::String:
    case As2ExprKind::Boolean:
    case As2ExprKind::Null:
    case As2ExprKind::Undefined:
        return true;
    default:
        return false;
    }
}

struct As2VarDecl {
    std::string name;
    As2Position position;
    As2ExprPtr init;
};

struct As2SwitchCase {
    As2ExprPtr test; // none for default
    As2Position position;
    As2StmtList body;
};

struct As2CatchClause {
    std::string name;
    std::string type; // empty when untyped
    As2Position position;
    As2StmtList body;
};

// One action of an inline bytecode block: a name and its operands (Push only).
struct As2InlineAction {
    std::string name;
    As2Position position;
    std::vector<As2ExprPtr> operands;
};

enum class As2StmtKind {
    Block, Var, Function, Expression, If, While, DoWhile, For, ForIn, Switch, Break, Continue,
    Return, Throw, Try, With, TellTarget, Empty, InlineActions
};

struct As2Stmt {
    As2StmtKind kind;
    As2Position position;
    std::vector<As2VarDecl> vars;     // Var; For with var initialiser; ForIn with var (one)
    As2ExprPtr expr;                  // condition, value, object, target, expression
    As2ExprPtr init, update;          // For; ForIn keeps its assigned target in init
    As2StmtList body;                 // Block, loops, With, TellTarget, Try body
    As2StmtPtr then, otherwise;       // If
    std::vector<As2SwitchCase> cases;
    std::vector<As2CatchClause> catches;
    As2StmtList finallyBody;
    bool hasFinally = false;
    std::unique_ptr<As2Function> function;
    std::vector<As2InlineAction> actions;

    As2Stmt(As2StmtKind k, const As2Position& p) : kind(k), position(p) {}
};

struct As2Param {
    std::string name;
    As2Position position;
};

enum class As2MethodKind { Plain, Getter, Setter };

struct As2Function {
    std::string name; // empty for a literal without name
    As2Position position;
    std::vector<As2Param> params;
    As2StmtList body;
    bool hasBody = true; // false in interfaces and intrinsic classes
    // Set for class members.
    bool isStatic = false;
    bool isConstructor = false;
    As2MethodKind methodKind = As2MethodKind::Plain;
};

struct As2MemberVar {
    std::string name;
    As2Position position;
    bool isStatic = false;
    As2ExprPtr init;
};

struct As2ClassDecl {
    std::string fullName; // with package
    As2Position position;
    bool isInterface = false;
    bool isIntrinsic = false;
    bool isDynamic = false;
    std::string extendsName; // as written
    As2Position extendsPosition;
    std::vector<std::pair<std::string, As2Position>> implementsNames;
    std::vector<As2MemberVar> vars;
    std::vector<std::unique_ptr<As2Function>> methods; // the constructor among them
};

struct As2Import {
    std::string name; // "a.b.C" or "a.b" for "a.b.*"
    bool wildcard = false;
    As2Position position;
};

// One parsed file: its imports, and either a class or top-level statements.
struct As2File {
    uint32_t file = 0;
    std::vector<As2Import> imports;
    As2StmtList statements;
    std::unique_ptr<As2ClassDecl> classDecl;
};

} // namespace kvtools
