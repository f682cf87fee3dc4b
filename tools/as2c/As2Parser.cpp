// Parser of ActionScript 2 source into the syntax tree, with positions for every node.
#include "tools/as2c/As2Parser.h"

#include <cmath>
#include <cstdio>

namespace kvtools {
namespace {

struct BinaryOperator {
    const char* text;
    int precedence;
};

// Higher binds tighter; all are left-associative.
constexpr BinaryOperator kBinaryOperators[] = {
    {"||", 1}, {"&&", 2}, {"|", 3}, {"^", 4}, {"&", 5},
    {"==", 6}, {"!=", 6}, {"===", 6}, {"!==", 6},
    {"<", 7}, {">", 7}, {"<=", 7}, {">=", 7}, {"instanceof", 7},
    {"<<", 8}, {">>", 8}, {">>>", 8},
    {"+", 9}, {"-", 9},
    {"*", 10}, {"/", 10}, {"%", 10},
};

constexpr const char* kAssignOperators[] = {"=", "+=", "-=", "*=", "/=", "%=", "<<=", ">>=", ">>>=", "&=", "|=", "^="};

int PrecedenceOf(const As2Token& token)
{
    if (token.kind == As2TokenKind::Name)
        return token.text == "instanceof" ? 7 : 0;
    if (token.kind != As2TokenKind::Punct)
        return 0;
    for (const BinaryOperator& op : kBinaryOperators) {
        if (token.text == op.text)
            return op.precedence;
    }
    return 0;
}

bool IsAssignOperator(const As2Token& token)
{
    if (token.kind != As2TokenKind::Punct)
        return false;
    for (const char* op : kAssignOperators) {
        if (token.text == op)
            return true;
    }
    return false;
}

std::string NumberKey(double value)
{
    char buffer[40];
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    else
        std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

std::string Describe(const As2Token& token)
{
    switch (token.kind) {
    case As2TokenKind::End:
        return "end of file";
    case As2TokenKind::String:
        return "a string";
    case As2TokenKind::Number:
        return "a number";
    default:
        return "'" + token.text + "'";
    }
}

} // namespace

class As2Parser::DepthGuard {
public:
    DepthGuard(As2Parser& parser, const As2Token& token) : m_parser(parser)
    {
        if (++m_parser.m_depth > kAs2MaxNesting)
            m_parser.Fail(token, "code nested too deeply");
    }
    ~DepthGuard() { --m_parser.m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    As2Parser& m_parser;
};

As2Parser::As2Parser(As2SourceFiles& files, uint32_t file, std::vector<std::string> includeDirs)
    : m_lexer(files, file, std::move(includeDirs)), m_file(file)
{
}

void As2Parser::Fail(const As2Token& token, const std::string& message)
{
    throw As2CompileError(token.position, message);
}

void As2Parser::Unexpected(const As2Token& token, const char* wanted)
{
    Fail(token, std::string("expected ") + wanted + " but found " + Describe(token));
}

bool As2Parser::Accept(const char* punct)
{
    if (!Peek().Is(punct))
        return false;
    Next();
    return true;
}

void As2Parser::Expect(const char* punct)
{
    if (!Accept(punct))
        Unexpected(Peek(), (std::string("'") + punct + "'").c_str());
}

std::string As2Parser::ExpectName(const char* what)
{
    const As2Token& token = Peek();
    if (token.kind != As2TokenKind::Name || As2IsReservedWord(token.text))
        Unexpected(token, what);
    return Next().text;
}

void As2Parser::ConsumeSemicolon()
{
    if (Accept(";"))
        return;
    const As2Token& token = Peek();
    if (token.Is("}") || token.kind == As2TokenKind::End || token.newlineBefore)
        return;
    Unexpected(token, "';'");
}

As2ExprPtr As2Parser::Seal(As2ExprPtr expr)
{
    int height = 0;
    for (const As2ExprPtr* child : {&expr->a, &expr->b, &expr->c}) {
        if (*child)
            height = std::max(height, (*child)->height);
    }
    for (const As2ExprPtr& item : expr->list) {
        if (item)
            height = std::max(height, item->height);
    }
    expr->height = height + 1;
    if (expr->height > kAs2MaxNesting)
        throw As2CompileError(expr->position, "expression nested too deeply");
    return expr;
}

// ---------------------------------------------------------------- files and classes

std::unique_ptr<As2File> As2Parser::ParseFile()
{
    auto file = std::make_unique<As2File>();
    file->file = m_file;
    while (Peek().kind != As2TokenKind::End) {
        const As2Token& token = Peek();
        if (token.IsName("import")) {
            ParseImport(*file);
        } else if (token.IsName("class") || token.IsName("interface") || token.IsName("intrinsic") ||
                   token.IsName("dynamic")) {
            if (file->classDecl)
                Fail(token, "only one class or interface may be declared in a file");
            if (!file->statements.empty())
                Fail(token, "a class must be the only code of its file");
            file->classDecl = ParseClass();
        } else {
            if (file->classDecl)
                Fail(token, "a class must be the only code of its file");
            file->statements.push_back(ParseStatement());
        }
    }
    return file;
}

std::string As2Parser::ParseDottedName()
{
    std::string name = ExpectName("a name");
    while (Peek().Is(".") && Peek(1).kind == As2TokenKind::Name) {
        Next();
        name += "." + Next().text;
    }
    return name;
}

void As2Parser::SkipTypeAnnotation()
{
    if (Accept(":"))
        ParseDottedName();
}

void As2Parser::ParseImport(As2File& file)
{
    Next(); // import
    As2Import import;
    import.position = Peek().position;
    import.name = ExpectName("a class name");
    while (Accept(".")) {
        if (Accept("*")) {
            import.wildcard = true;
            break;
        }
        import.name += "." + ExpectName("a name");
    }
    ConsumeSemicolon();
    file.imports.push_back(std::move(import));
}

std::unique_ptr<As2ClassDecl> As2Parser::ParseClass()
{
    auto decl = std::make_unique<As2ClassDecl>();
    for (;;) {
        if (Peek().IsName("intrinsic")) {
            Next();
            decl->isIntrinsic = true;
        } else if (Peek().IsName("dynamic")) {
            Next();
            decl->isDynamic = true;
        } else {
            break;
        }
    }
    As2Token keyword = Next();
    if (keyword.IsName("interface"))
        decl->isInterface = true;
    else if (!keyword.IsName("class"))
        Unexpected(keyword, "'class' or 'interface'");
    decl->position = Peek().position;
    decl->fullName = ParseDottedName();
    std::string shortName = decl->fullName.substr(decl->fullName.rfind('.') + 1);

    if (Peek().IsName("extends")) {
        Next();
        if (decl->isInterface) {
            // An interface may extend several interfaces; they are kept as its implements list.
            do {
                As2Position position = Peek().position;
                decl->implementsNames.emplace_back(ParseDottedName(), position);
            } while (Accept(","));
        } else {
            decl->extendsPosition = Peek().position;
            decl->extendsName = ParseDottedName();
        }
    }
    if (Peek().IsName("implements")) {
        if (decl->isInterface)
            Fail(Peek(), "an interface cannot implement; use extends");
        Next();
        do {
            As2Position position = Peek().position;
            decl->implementsNames.emplace_back(ParseDottedName(), position);
        } while (Accept(","));
    }
    Expect("{");
    while (!Accept("}")) {
        if (Peek().kind == As2TokenKind::End)
            Unexpected(Peek(), "'}' closing the class");
        ParseClassMember(*decl, shortName);
    }
    return decl;
}

void As2Parser::ParseClassMember(As2ClassDecl& decl, const std::string& shortName)
{
    if (Accept(";"))
        return;
    bool isStatic = false;
    for (;;) {
        const As2Token& token = Peek();
        if (token.IsName("static"))
            isStatic = true;
        else if (!token.IsName("public") && !token.IsName("private"))
            break;
        Next();
    }
    As2Token keyword = Next();
    if (keyword.IsName("var")) {
        if (decl.isInterface)
            Fail(keyword, "an interface cannot declare variables");
        do {
            As2MemberVar var;
            var.position = Peek().position;
            var.name = ExpectName("a variable name");
            var.isStatic = isStatic;
            SkipTypeAnnotation();
            if (Accept("="))
                var.init = ParseAssignment();
            decl.vars.push_back(std::move(var));
        } while (Accept(","));
        ConsumeSemicolon();
        return;
    }
    if (!keyword.IsName("function"))
        Unexpected(keyword, "'var' or 'function' in the class body");

    As2MethodKind kind = As2MethodKind::Plain;
    if ((Peek().IsName("get") || Peek().IsName("set")) && Peek(1).kind == As2TokenKind::Name) {
        kind = Next().text == "get" ? As2MethodKind::Getter : As2MethodKind::Setter;
    }
    As2Position position = Peek().position;
    std::string name = ExpectName("a method name");
    bool needBody = !decl.isInterface && !decl.isIntrinsic;
    std::unique_ptr<As2Function> function = ParseFunctionRest(position, needBody);
    function->name = name;
    function->isStatic = isStatic;
    function->methodKind = kind;
    function->isConstructor = !isStatic && kind == As2MethodKind::Plain && name == shortName;
    if (kind == As2MethodKind::Getter && !function->params.empty())
        Fail(keyword, "a getter takes no parameters");
    if (kind == As2MethodKind::Setter && function->params.size() != 1)
        Fail(keyword, "a setter takes exactly one parameter");
    if (decl.isInterface && function->isConstructor)
        Fail(keyword, "an interface has no constructor");
    decl.methods.push_back(std::move(function));
}

std::unique_ptr<As2Function> As2Parser::ParseFunctionRest(const As2Position& position, bool needBody)
{
    auto function = std::make_unique<As2Function>();
    function->position = position;
    Expect("(");
    if (!Peek().Is(")")) {
        do {
            As2Param param;
            param.position = Peek().position;
            param.name = ExpectName("a parameter name");
            SkipTypeAnnotation();
            function->params.push_back(std::move(param));
        } while (Accept(","));
    }
    Expect(")");
    SkipTypeAnnotation();
    if (!needBody) {
        function->hasBody = false;
        ConsumeSemicolon();
        return function;
    }
    Expect("{");
    function->body = ParseBlockBody();
    return function;
}

// ---------------------------------------------------------------- statements

As2StmtList As2Parser::ParseBlockBody()
{
    As2StmtList body;
    while (!Accept("}")) {
        if (Peek().kind == As2TokenKind::End)
            Unexpected(Peek(), "'}'");
        body.push_back(ParseStatement());
    }
    return body;
}

As2StmtPtr As2Parser::ParseBlock()
{
    As2Position position = Peek().position;
    Expect("{");
    auto block = std::make_unique<As2Stmt>(As2StmtKind::Block, position);
    block->body = ParseBlockBody();
    return block;
}

As2StmtPtr As2Parser::ParseStatement()
{
    DepthGuard guard(*this, Peek());
    const As2Token& token = Peek();
    As2Position position = token.position;

    if (token.Is("{"))
        return ParseBlock();
    if (token.Is(";")) {
        Next();
        return std::make_unique<As2Stmt>(As2StmtKind::Empty, position);
    }
    if (token.Is("@"))
        return ParseInlineActions();
    if (token.kind == As2TokenKind::Name) {
        const std::string word = token.text; // a copy: Next() drops the token
        if (word == "var")
            return ParseVar();
        if (word == "function" && Peek(1).kind == As2TokenKind::Name) {
            Next();
            auto stmt = std::make_unique<As2Stmt>(As2StmtKind::Function, position);
            As2Position namePosition = Peek().position;
            std::string name = ExpectName("a function name");
            stmt->function = ParseFunctionRest(namePosition, true);
            stmt->function->name = name;
            return stmt;
        }
        if (word == "if")
            return ParseIf();
        if (word == "while") {
            Next();
            auto stmt = std::make_unique<As2Stmt>(As2StmtKind::While, position);
            Expect("(");
            stmt->expr = ParseExpression();
            Expect(")");
            stmt->body.push_back(ParseStatement());
            return stmt;
        }
        if (word == "do") {
            Next();
            auto stmt = std::make_unique<As2Stmt>(As2StmtKind::DoWhile, position);
            stmt->body.push_back(ParseStatement());
            if (!Peek().IsName("while"))
                Unexpected(Peek(), "'while'");
            Next();
            Expect("(");
            stmt->expr = ParseExpression();
            Expect(")");
            ConsumeSemicolon();
            return stmt;
        }
        if (word == "for")
            return ParseFor();
        if (word == "switch")
            return ParseSwitch();
        if (word == "try")
            return ParseTry();
        if (word == "break" || word == "continue") {
            Next();
            auto stmt = std::make_unique<As2Stmt>(word == "break" ? As2StmtKind::Break : As2StmtKind::Continue, position);
            ConsumeSemicolon();
            return stmt;
        }
        if (word == "return") {
            Next();
            auto stmt = std::make_unique<As2Stmt>(As2StmtKind::Return, position);
            const As2Token& next = Peek();
            if (!next.Is(";") && !next.Is("}") && next.kind != As2TokenKind::End && !next.newlineBefore)
                stmt->expr = ParseExpression();
            ConsumeSemicolon();
            return stmt;
        }
        if (word == "throw") {
            Next();
            auto stmt = std::make_unique<As2Stmt>(As2StmtKind::Throw, position);
            stmt->expr = ParseExpression();
            ConsumeSemicolon();
            return stmt;
        }
        if (word == "with" || word == "tellTarget") {
            Next();
            auto stmt = std::make_unique<As2Stmt>(word == "with" ? As2StmtKind::With : As2StmtKind::TellTarget, position);
            Expect("(");
            stmt->expr = ParseExpression();
            Expect(")");
            stmt->body.push_back(ParseStatement());
            return stmt;
        }
        if (word == "import")
            Fail(token, "import must come before the code of a file");
        if (word == "class" || word == "interface" || word == "intrinsic" || word == "dynamic")
            Fail(token, "a class must be declared in a file of its own");
        if (word == "case" || word == "default")
            Fail(token, "'" + word + "' outside a switch");
        if (word == "else")
            Fail(token, "'else' without 'if'");
        if (word == "catch" || word == "finally")
            Fail(token, "'" + word + "' without 'try'");
    }

    auto stmt = std::make_unique<As2Stmt>(As2StmtKind::Expression, position);
    stmt->expr = ParseExpression();
    ConsumeSemicolon();
    return stmt;
}

std::vector<As2VarDecl> As2Parser::ParseVarDecls()
{
    std::vector<As2VarDecl> vars;
    do {
        As2VarDecl var;
        var.position = Peek().position;
        var.name = ExpectName("a variable name");
        SkipTypeAnnotation();
        if (Accept("="))
            var.init = ParseAssignment();
        vars.push_back(std::move(var));
    } while (Accept(","));
    return vars;
}

As2StmtPtr As2Parser::ParseVar()
{
    auto stmt = std::make_unique<As2Stmt>(As2StmtKind::Var, Next().position);
    stmt->vars = ParseVarDecls();
    ConsumeSemicolon();
    return stmt;
}

As2StmtPtr As2Parser::ParseIf()
{
    auto stmt = std::make_unique<As2Stmt>(As2StmtKind::If, Next().position);
    Expect("(");
    stmt->expr = ParseExpression();
    Expect(")");
    stmt->then = ParseStatement();
    if (Peek().IsName("else")) {
        Next();
        stmt->otherwise = ParseStatement();
    }
    return stmt;
}

As2StmtPtr As2Parser::ParseFor()
{
    As2Position position = Next().position;
    Expect("(");
    As2StmtPtr stmt;
    if (Peek().IsName("var")) {
        Next();
        if (Peek(1).IsName("in") || (Peek(1).Is(":") && Peek(3).IsName("in"))) {
            stmt = std::make_unique<As2Stmt>(As2StmtKind::ForIn, position);
            As2VarDecl var;
            var.position = Peek().position;
            var.name = ExpectName("a variable name");
            SkipTypeAnnotation();
            stmt->vars.push_back(std::move(var));
            Next(); // in
            stmt->expr = ParseExpression();
        } else {
            stmt = std::make_unique<As2Stmt>(As2StmtKind::For, position);
            stmt->vars = ParseVarDecls();
        }
    } else if (!Peek().Is(";")) {
        As2ExprPtr init = ParseExpression();
        if (Peek().IsName("in")) {
            Next();
            if (init->kind != As2ExprKind::Identifier && init->kind != As2ExprKind::Member &&
                init->kind != As2ExprKind::Index)
                throw As2CompileError(init->position, "for-in needs a variable or member before 'in'");
            stmt = std::make_unique<As2Stmt>(As2StmtKind::ForIn, position);
            stmt->init = std::move(init);
            stmt->expr = ParseExpression();
        } else {
            stmt = std::make_unique<As2Stmt>(As2StmtKind::For, position);
            stmt->init = std::move(init);
        }
    } else {
        stmt = std::make_unique<As2Stmt>(As2StmtKind::For, position);
    }
    if (stmt->kind == As2StmtKind::For) {
        Expect(";");
        if (!Peek().Is(";"))
            stmt->expr = ParseExpression();
        Expect(";");
        if (!Peek().Is(")"))
            stmt->update = ParseExpression();
    }
    Expect(")");
    stmt->body.push_back(ParseStatement());
    return stmt;
}

As2StmtPtr As2Parser::ParseSwitch()
{
    auto stmt = std::make_unique<As2Stmt>(As2StmtKind::Switch, Next().position);
    Expect("(");
    stmt->expr = ParseExpression();
    Expect(")");
    Expect("{");
    bool sawDefault = false;
    while (!Accept("}")) {
        As2Token label = Next();
        As2SwitchCase item;
        item.position = label.position;
        if (label.IsName("case")) {
            item.test = ParseExpression();
        } else if (label.IsName("default")) {
            if (sawDefault)
                Fail(label, "a switch may have only one default");
            sawDefault = true;
        } else {
            Unexpected(label, "'case', 'default' or '}'");
        }
        Expect(":");
        while (!Peek().IsName("case") && !Peek().IsName("default") && !Peek().Is("}")) {
            if (Peek().kind == As2TokenKind::End)
                Unexpected(Peek(), "'}'");
            item.body.push_back(ParseStatement());
        }
        stmt->cases.push_back(std::move(item));
    }
    return stmt;
}

As2StmtPtr As2Parser::ParseTry()
{
    auto stmt = std::make_unique<As2Stmt>(As2StmtKind::Try, Next().position);
    Expect("{");
    stmt->body = ParseBlockBody();
    while (Peek().IsName("catch")) {
        As2CatchClause clause;
        clause.position = Next().position;
        Expect("(");
        clause.name = ExpectName("the name of the caught value");
        if (Accept(":"))
            clause.type = ParseDottedName();
        Expect(")");
        Expect("{");
        clause.body = ParseBlockBody();
        if (!stmt->catches.empty() && stmt->catches.back().type.empty())
            throw As2CompileError(clause.position, "a catch after an untyped catch is never reached");
        stmt->catches.push_back(std::move(clause));
    }
    if (Peek().IsName("finally")) {
        Next();
        Expect("{");
        stmt->finallyBody = ParseBlockBody();
        stmt->hasFinally = true;
    }
    if (stmt->catches.empty() && !stmt->hasFinally)
        Unexpected(Peek(), "'catch' or 'finally'");
    return stmt;
}

// Inline bytecode: "@PCode { Name operand, operand \n ... }", one action a line.
As2StmtPtr As2Parser::ParseInlineActions()
{
    auto stmt = std::make_unique<As2Stmt>(As2StmtKind::InlineActions, Next().position);
    if (!Peek().IsName("PCode"))
        Unexpected(Peek(), "'PCode' after '@'");
    Next();
    Expect("{");
    while (!Accept("}")) {
        const As2Token& token = Peek();
        if (token.kind != As2TokenKind::Name)
            Unexpected(token, "an action name");
        As2InlineAction action;
        action.position = token.position;
        action.name = Next().text;
        if (!Peek().newlineBefore && !Peek().Is("}")) {
            do {
                action.operands.push_back(ParseUnary());
            } while (Accept(","));
        }
        stmt->actions.push_back(std::move(action));
    }
    return stmt;
}

// ---------------------------------------------------------------- expressions

As2ExprPtr As2Parser::ParseExpression()
{
    As2ExprPtr first = ParseAssignment();
    if (!Peek().Is(","))
        return first;
    auto sequence = std::make_unique<As2Expr>(As2ExprKind::Sequence, first->position);
    sequence->list.push_back(std::move(first));
    while (Accept(","))
        sequence->list.push_back(ParseAssignment());
    return Seal(std::move(sequence));
}

As2ExprPtr As2Parser::ParseAssignment()
{
    DepthGuard guard(*this, Peek());
    As2ExprPtr target = ParseConditional();
    if (!IsAssignOperator(Peek()))
        return target;
    As2Token op = Next();
    if (target->kind != As2ExprKind::Identifier && target->kind != As2ExprKind::Member &&
        target->kind != As2ExprKind::Index)
        Fail(op, "the left side of '" + op.text + "' cannot be assigned to");
    auto assign = std::make_unique<As2Expr>(As2ExprKind::Assign, op.position);
    assign->op = op.text;
    assign->a = std::move(target);
    assign->b = ParseAssignment();
    return Seal(std::move(assign));
}

As2ExprPtr As2Parser::ParseConditional()
{
    As2ExprPtr condition = ParseBinary(1);
    if (!Peek().Is("?"))
        return condition;
    auto expr = std::make_unique<As2Expr>(As2ExprKind::Conditional, Next().position);
    expr->a = std::move(condition);
    expr->b = ParseAssignment();
    Expect(":");
    expr->c = ParseAssignment();
    return Seal(std::move(expr));
}

As2ExprPtr As2Parser::ParseBinary(int minPrecedence)
{
    As2ExprPtr left = ParseUnary();
    for (;;) {
        int precedence = PrecedenceOf(Peek());
        if (precedence == 0 || precedence < minPrecedence)
            return left;
        As2Token op = Next();
        As2ExprPtr right = ParseBinary(precedence + 1);
        bool logical = op.text == "&&" || op.text == "||";
        auto expr = std::make_unique<As2Expr>(logical ? As2ExprKind::Logical : As2ExprKind::Binary, op.position);
        expr->op = op.text;
        expr->a = std::move(left);
        expr->b = std::move(right);
        left = Seal(std::move(expr));
    }
}

As2ExprPtr As2Parser::ParseUnary()
{
    DepthGuard guard(*this, Peek());
    const As2Token& token = Peek();
    bool isOperator = token.Is("!") || token.Is("~") || token.Is("-") || token.Is("+") ||
                      token.IsName("typeof") || token.IsName("void") || token.IsName("delete");
    if (isOperator) {
        As2Token op = Next();
        As2ExprPtr operand = ParseUnary();
        if (op.text == "-" && operand->kind == As2ExprKind::Number) {
            operand->number = -operand->number; // so that -2147483648 and -0 stay literals
            operand->position = op.position;
            return operand;
        }
        if (op.text == "delete" && operand->kind != As2ExprKind::Identifier &&
            operand->kind != As2ExprKind::Member && operand->kind != As2ExprKind::Index)
            Fail(op, "delete needs a variable or a member");
        auto expr = std::make_unique<As2Expr>(As2ExprKind::Unary, op.position);
        expr->op = op.text;
        expr->a = std::move(operand);
        return Seal(std::move(expr));
    }
    if (token.Is("++") || token.Is("--")) {
        As2Token op = Next();
        As2ExprPtr operand = ParseUnary();
        if (operand->kind != As2ExprKind::Identifier && operand->kind != As2ExprKind::Member &&
            operand->kind != As2ExprKind::Index)
            Fail(op, "'" + op.text + "' needs a variable or a member");
        auto expr = std::make_unique<As2Expr>(As2ExprKind::Update, op.position);
        expr->op = op.text;
        expr->prefix = true;
        expr->a = std::move(operand);
        return Seal(std::move(expr));
    }
    As2ExprPtr expr = ParsePostfix(Peek().IsName("new") ? ParseNew() : ParsePrimary());
    const As2Token& after = Peek();
    if ((after.Is("++") || after.Is("--")) && !after.newlineBefore) {
        if (expr->kind != As2ExprKind::Identifier && expr->kind != As2ExprKind::Member &&
            expr->kind != As2ExprKind::Index)
            Fail(after, "'" + after.text + "' needs a variable or a member");
        As2Token op = Next();
        auto update = std::make_unique<As2Expr>(As2ExprKind::Update, op.position);
        update->op = op.text;
        update->a = std::move(expr);
        return Seal(std::move(update));
    }
    return expr;
}

As2ExprPtr As2Parser::ParseNew()
{
    DepthGuard guard(*this, Peek());
    As2Token keyword = Next();
    auto expr = std::make_unique<As2Expr>(As2ExprKind::New, keyword.position);
    // The constructor is a member chain without calls: new a.b.C(...) calls C, not a.b.C().
    As2ExprPtr callee = Peek().IsName("new") ? ParseNew() : ParsePrimary();
    for (;;) {
        if (Peek().Is(".")) {
            As2Position position = Next().position;
            auto member = std::make_unique<As2Expr>(As2ExprKind::Member, position);
            if (Peek().kind != As2TokenKind::Name)
                Unexpected(Peek(), "a member name");
            member->text = Next().text;
            member->a = std::move(callee);
            callee = Seal(std::move(member));
        } else if (Peek().Is("[")) {
            As2Position position = Next().position;
            auto index = std::make_unique<As2Expr>(As2ExprKind::Index, position);
            index->a = std::move(callee);
            index->b = ParseExpression();
            Expect("]");
            callee = Seal(std::move(index));
        } else {
            break;
        }
    }
    expr->a = std::move(callee);
    if (Peek().Is("("))
        expr->list = ParseArguments();
    return Seal(std::move(expr));
}

std::vector<As2ExprPtr> As2Parser::ParseArguments()
{
    Expect("(");
    std::vector<As2ExprPtr> args;
    if (!Peek().Is(")")) {
        do {
            args.push_back(ParseAssignment());
        } while (Accept(","));
    }
    Expect(")");
    return args;
}

As2ExprPtr As2Parser::ParsePostfix(As2ExprPtr expr)
{
    for (;;) {
        if (Peek().Is(".")) {
            As2Position position = Next().position;
            if (Peek().kind != As2TokenKind::Name)
                Unexpected(Peek(), "a member name");
            auto member = std::make_unique<As2Expr>(As2ExprKind::Member, position);
            member->text = Next().text;
            member->a = std::move(expr);
            expr = Seal(std::move(member));
        } else if (Peek().Is("[")) {
            As2Position position = Next().position;
            auto index = std::make_unique<As2Expr>(As2ExprKind::Index, position);
            index->a = std::move(expr);
            index->b = ParseExpression();
            Expect("]");
            expr = Seal(std::move(index));
        } else if (Peek().Is("(")) {
            auto call = std::make_unique<As2Expr>(As2ExprKind::Call, Peek().position);
            call->list = ParseArguments();
            call->a = std::move(expr);
            expr = Seal(std::move(call));
        } else {
            return expr;
        }
    }
}

As2ExprPtr As2Parser::ParsePrimary()
{
    As2Token token = Next();
    switch (token.kind) {
    case As2TokenKind::Number: {
        auto expr = std::make_unique<As2Expr>(As2ExprKind::Number, token.position);
        expr->number = token.number;
        expr->isInteger = token.isInteger;
        return expr;
    }
    case As2TokenKind::String: {
        auto expr = std::make_unique<As2Expr>(As2ExprKind::String, token.position);
        expr->text = std::move(token.text);
        return expr;
    }
    case As2TokenKind::Punct:
        if (token.text == "(") {
            As2ExprPtr inner = ParseExpression();
            Expect(")");
            return inner;
        }
        if (token.text == "[")
            return ParseArrayLiteral();
        if (token.text == "{")
            return ParseObjectLiteral();
        Unexpected(token, "an expression");
    case As2TokenKind::End:
        Unexpected(token, "an expression");
    case As2TokenKind::Name:
        break;
    }

    const std::string& word = token.text;
    if (word == "true" || word == "false") {
        auto expr = std::make_unique<As2Expr>(As2ExprKind::Boolean, token.position);
        expr->number = word == "true" ? 1 : 0;
        return expr;
    }
    if (word == "null")
        return std::make_unique<As2Expr>(As2ExprKind::Null, token.position);
    if (word == "undefined")
        return std::make_unique<As2Expr>(As2ExprKind::Undefined, token.position);
    if (word == "this")
        return std::make_unique<As2Expr>(As2ExprKind::This, token.position);
    if (word == "super")
        return std::make_unique<As2Expr>(As2ExprKind::Super, token.position);
    if (word == "function") {
        auto expr = std::make_unique<As2Expr>(As2ExprKind::Function, token.position);
        std::string name;
        if (Peek().kind == As2TokenKind::Name && !As2IsReservedWord(Peek().text))
            name = Next().text;
        expr->function = ParseFunctionRest(token.position, true);
        expr->function->name = name;
        return expr;
    }
    if (As2IsReservedWord(word))
        Fail(token, "'" + word + "' cannot start an expression");
    auto expr = std::make_unique<As2Expr>(As2ExprKind::Identifier, token.position);
    expr->text = word;
    return expr;
}

As2ExprPtr As2Parser::ParseArrayLiteral()
{
    // The '[' is consumed; positions point at the first element.
    auto expr = std::make_unique<As2Expr>(As2ExprKind::ArrayLiteral, Peek().position);
    while (!Accept("]")) {
        expr->list.push_back(ParseAssignment());
        if (!Accept(",")) {
            Expect("]");
            break;
        }
    }
    return Seal(std::move(expr));
}

As2ExprPtr As2Parser::ParseObjectLiteral()
{
    auto expr = std::make_unique<As2Expr>(As2ExprKind::ObjectLiteral, Peek().position);
    while (!Accept("}")) {
        As2Token key = Next();
        if (key.kind == As2TokenKind::Name || key.kind == As2TokenKind::String)
            expr->keys.push_back(key.text);
        else if (key.kind == As2TokenKind::Number)
            expr->keys.push_back(NumberKey(key.number));
        else
            Unexpected(key, "a property name");
        Expect(":");
        expr->list.push_back(ParseAssignment());
        if (!Accept(",")) {
            Expect("}");
            break;
        }
    }
    return Seal(std::move(expr));
}

} // namespace kvtools
