// Walks a function body for its declarations, the names it uses and those its closures share.
#include "tools/as2c/As2ScopeAnalysis.h"

namespace kvtools {
namespace {

class Analyzer {
public:
    explicit Analyzer(As2FunctionFacts& facts) : m_facts(facts) {}

    void Declare(const std::string& name)
    {
        if (m_facts.declaredSet.insert(name).second)
            m_facts.declared.push_back(name);
    }

    void Statements(const As2StmtList& list)
    {
        for (const As2StmtPtr& stmt : list)
            Statement(*stmt);
    }

    void Statement(const As2Stmt& stmt)
    {
        for (const As2VarDecl& var : stmt.vars) {
            Declare(var.name);
            if (var.init)
                Expr(*var.init);
        }
        if (stmt.kind == As2StmtKind::Function) {
            Declare(stmt.function->name);
            Nested(*stmt.function);
        }
        if (stmt.kind == As2StmtKind::With)
            m_facts.hasWith = true;
        if (stmt.kind == As2StmtKind::InlineActions)
            m_facts.hasEval = true;
        for (const As2ExprPtr* expr : {&stmt.expr, &stmt.init, &stmt.update}) {
            if (*expr)
                Expr(**expr);
        }
        Statements(stmt.body);
        if (stmt.then)
            Statement(*stmt.then);
        if (stmt.otherwise)
            Statement(*stmt.otherwise);
        for (const As2SwitchCase& item : stmt.cases) {
            if (item.test)
                Expr(*item.test);
            Statements(item.body);
        }
        for (const As2CatchClause& clause : stmt.catches) {
            Declare(clause.name);
            Statements(clause.body);
        }
        Statements(stmt.finallyBody);
    }

    void Expr(const As2Expr& expr)
    {
        switch (expr.kind) {
        case As2ExprKind::Identifier:
            m_used.insert(expr.text);
            if (expr.text == "arguments")
                m_facts.usesArguments = true;
            else if (expr.text == "_root")
                m_facts.usesRoot = true;
            else if (expr.text == "_parent")
                m_facts.usesParent = true;
            else if (expr.text == "_global")
                m_facts.usesGlobal = true;
            break;
        case As2ExprKind::This:
            m_facts.usesThis = true;
            break;
        case As2ExprKind::Super:
            m_facts.usesSuper = true;
            break;
        case As2ExprKind::Function:
            Nested(*expr.function);
            return;
        case As2ExprKind::Call:
            if (expr.a->kind == As2ExprKind::Identifier && expr.a->text == "eval")
                m_facts.hasEval = true;
            break;
        default:
            break;
        }
        for (const As2ExprPtr* child : {&expr.a, &expr.b, &expr.c}) {
            if (*child)
                Expr(**child);
        }
        for (const As2ExprPtr& item : expr.list)
            Expr(*item);
    }

    void Nested(const As2Function& function)
    {
        As2FunctionFacts inner = As2AnalyzeFunction(function);
        m_nestedFree.insert(inner.free.begin(), inner.free.end());
        if (inner.hasEval)
            m_facts.hasEval = true;
    }

    void Finish()
    {
        for (const std::string& name : m_used) {
            if (!m_facts.declaredSet.count(name) && name != "arguments")
                m_facts.free.insert(name);
        }
        for (const std::string& name : m_nestedFree) {
            if (m_facts.declaredSet.count(name))
                m_facts.captured.insert(name);
            else
                m_facts.free.insert(name);
        }
    }

private:
    As2FunctionFacts& m_facts;
    std::set<std::string> m_used;
    std::set<std::string> m_nestedFree;
};

} // namespace

As2FunctionFacts As2AnalyzeFunction(const As2Function& function)
{
    As2FunctionFacts facts;
    Analyzer analyzer(facts);
    for (const As2Param& param : function.params)
        analyzer.Declare(param.name);
    analyzer.Statements(function.body);
    analyzer.Finish();
    return facts;
}

} // namespace kvtools
