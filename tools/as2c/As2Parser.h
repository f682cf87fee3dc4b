// Recursive-descent parser of ActionScript 2: files, classes, statements and expressions.
#pragma once

#include "tools/as2c/As2Ast.h"
#include "tools/as2c/As2Lexer.h"

namespace kvtools {

class As2Parser {
public:
    As2Parser(As2SourceFiles& files, uint32_t file, std::vector<std::string> includeDirs);

    // Parses the whole file; throws As2CompileError at the first error.
    std::unique_ptr<As2File> ParseFile();

private:
    // Files and classes.
    void ParseImport(As2File& file);
    std::unique_ptr<As2ClassDecl> ParseClass();
    void ParseClassMember(As2ClassDecl& decl, const std::string& shortName);
    std::string ParseDottedName();
    void SkipTypeAnnotation();

    // Statements.
    As2StmtPtr ParseStatement();
    As2StmtPtr ParseBlock();
    As2StmtList ParseBlockBody();
    As2StmtPtr ParseVar();
    std::vector<As2VarDecl> ParseVarDecls();
    As2StmtPtr ParseIf();
    As2StmtPtr ParseFor();
    As2StmtPtr ParseSwitch();
    As2StmtPtr ParseTry();
    As2StmtPtr ParseInlineActions();
    std::unique_ptr<As2Function> ParseFunctionRest(const As2Position& position, bool needBody);
    void ConsumeSemicolon();

    // Expressions.
    As2ExprPtr ParseExpression();
    As2ExprPtr ParseAssignment();
    As2ExprPtr ParseConditional();
    As2ExprPtr ParseBinary(int minPrecedence);
    As2ExprPtr ParseUnary();
    As2ExprPtr ParsePostfix(As2ExprPtr expr);
    As2ExprPtr ParseNew();
    As2ExprPtr ParsePrimary();
    As2ExprPtr ParseArrayLiteral();
    As2ExprPtr ParseObjectLiteral();
    std::vector<As2ExprPtr> ParseArguments();
    As2ExprPtr Seal(As2ExprPtr expr);

    // Tokens.
    const As2Token& Peek(size_t ahead = 0) { return m_lexer.Peek(ahead); }
    As2Token Next() { return m_lexer.Next(); }
    bool Accept(const char* punct);
    void Expect(const char* punct);
    std::string ExpectName(const char* what);
    [[noreturn]] void Fail(const As2Token& token, const std::string& message);
    [[noreturn]] void Unexpected(const As2Token& token, const char* wanted);

    class DepthGuard;

    As2Lexer m_lexer;
    uint32_t m_file;
    int m_depth = 0;
};

} // namespace kvtools
