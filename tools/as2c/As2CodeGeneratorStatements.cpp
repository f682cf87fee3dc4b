// Code generation of statements: declarations, branches, loops, switch, try, with and tellTarget.
#include "tools/as2c/As2CodeGenerator.h"

#include "tools/as2c/As2Actions.h"

#include <cstdlib>
#include <limits>

namespace kvtools {
namespace {

std::vector<uint8_t> TextPayload(const std::string& text)
{
    std::vector<uint8_t> payload;
    for (char c : text) {
        if (c == '\0')
            break;
        payload.push_back(static_cast<uint8_t>(c));
    }
    payload.push_back(0);
    return payload;
}

} // namespace

void As2CodeGenerator::GenerateStatement(const As2Stmt& stmt)
{
    m_list->SetPosition(stmt.position);
    switch (stmt.kind) {
    case As2StmtKind::Block:
        for (const As2StmtPtr& inner : stmt.body)
            GenerateStatement(*inner);
        break;
    case As2StmtKind::Var:
        GenerateVar(stmt);
        break;
    case As2StmtKind::Function:
        // Declarations nested in blocks are defined where they stand.
        GenerateFunctionDeclaration(*stmt.function, stmt.position);
        break;
    case As2StmtKind::Expression:
        GenerateExpr(*stmt.expr, false);
        break;
    case As2StmtKind::If:
        GenerateIf(stmt);
        break;
    case As2StmtKind::While:
    case As2StmtKind::DoWhile:
    case As2StmtKind::For:
        GenerateLoop(stmt);
        break;
    case As2StmtKind::ForIn:
        GenerateForIn(stmt);
        break;
    case As2StmtKind::Switch:
        GenerateSwitch(stmt);
        break;
    case As2StmtKind::Break:
    case As2StmtKind::Continue:
        GenerateJump(stmt);
        break;
    case As2StmtKind::Return:
        GenerateReturn(stmt);
        break;
    case As2StmtKind::Throw:
        if (m_swfVersion < 7)
            Fail(stmt.position, "throw needs SWF version 7 or later");
        GenerateExpr(*stmt.expr);
        m_list->Action(As2Op::Throw);
        break;
    case As2StmtKind::Try:
        GenerateTry(stmt);
        break;
    case As2StmtKind::With: {
        GenerateExpr(*stmt.expr);
        int end = m_list->NewLabel();
        m_list->With(end);
        for (const As2StmtPtr& inner : stmt.body)
            GenerateStatement(*inner);
        m_list->Label(end);
        break;
    }
    case As2StmtKind::TellTarget:
        if (stmt.expr->kind == As2ExprKind::String) {
            m_list->Record(As2Op::SetTarget, TextPayload(stmt.expr->text));
        } else {
            GenerateExpr(*stmt.expr);
            m_list->Action(As2Op::SetTarget2);
        }
        for (const As2StmtPtr& inner : stmt.body)
            GenerateStatement(*inner);
        m_list->SetPosition(stmt.position);
        m_list->Record(As2Op::SetTarget, TextPayload(""));
        break;
    case As2StmtKind::Empty:
        break;
    case As2StmtKind::InlineActions:
        GenerateInlineActions(stmt);
        break;
    }
}

void As2CodeGenerator::GenerateVar(const As2Stmt& stmt)
{
    for (const As2VarDecl& var : stmt.vars) {
        m_list->SetPosition(var.position);
        Binding binding = m_state->function ? Resolve(var.name, var.position) : Binding{Binding::Kind::Local};
        if (binding.kind == Binding::Kind::Register) {
            if (var.init) {
                GenerateExpr(*var.init);
                m_list->Record(As2Op::StoreRegister, {binding.reg});
                m_list->Action(As2Op::Pop);
            }
            continue;
        }
        m_list->PushString(var.name);
        if (var.init) {
            GenerateExpr(*var.init);
            m_list->Action(As2Op::DefineLocal);
        } else {
            m_list->Action(As2Op::DefineLocal2);
        }
    }
}

void As2CodeGenerator::BranchIfFalse(const As2Expr& condition, int label)
{
    if (condition.kind == As2ExprKind::Unary && condition.op == "!") {
        GenerateExpr(*condition.a);
    } else {
        GenerateExpr(condition);
        m_list->Action(As2Op::Not);
    }
    m_list->Branch(As2Op::If, label);
}

void As2CodeGenerator::GenerateIf(const As2Stmt& stmt)
{
    int otherwise = m_list->NewLabel();
    BranchIfFalse(*stmt.expr, otherwise);
    GenerateStatement(*stmt.then);
    if (stmt.otherwise) {
        int end = m_list->NewLabel();
        m_list->Branch(As2Op::Jump, end);
        m_list->Label(otherwise);
        GenerateStatement(*stmt.otherwise);
        m_list->Label(end);
    } else {
        m_list->Label(otherwise);
    }
}

void As2CodeGenerator::GenerateLoop(const As2Stmt& stmt)
{
    int top = m_list->NewLabel();
    int next = m_list->NewLabel(); // where continue goes
    int end = m_list->NewLabel();
    if (stmt.kind == As2StmtKind::For) {
        if (!stmt.vars.empty())
            GenerateVar(stmt);
        else if (stmt.init)
            GenerateExpr(*stmt.init, false);
    }
    m_list->Label(top);
    if (stmt.kind != As2StmtKind::DoWhile && stmt.expr) {
        m_list->SetPosition(stmt.expr->position);
        BranchIfFalse(*stmt.expr, end);
    }
    m_state->loops.push_back({end, next, false});
    GenerateStatement(*stmt.body.front());
    m_state->loops.pop_back();
    m_list->Label(next);
    if (stmt.kind == As2StmtKind::DoWhile) {
        m_list->SetPosition(stmt.expr->position);
        GenerateExpr(*stmt.expr);
        m_list->Branch(As2Op::If, top);
    } else {
        if (stmt.update)
            GenerateExpr(*stmt.update, false);
        m_list->Branch(As2Op::Jump, top);
    }
    m_list->Label(end);
}

void As2CodeGenerator::GenerateDrain()
{
    // Drops the names a for-in loop still has on the stack, up to and with its null marker.
    int again = m_list->NewLabel();
    m_list->Label(again);
    m_list->Push(As2PushValue::Null());
    m_list->Action(As2Op::Equals2);
    m_list->Action(As2Op::Not);
    m_list->Branch(As2Op::If, again);
}

void As2CodeGenerator::GenerateForIn(const As2Stmt& stmt)
{
    GenerateExpr(*stmt.expr);
    m_list->Action(As2Op::Enumerate2);
    int top = m_list->NewLabel();
    int exit = m_list->NewLabel();
    int broken = m_list->NewLabel();
    int end = m_list->NewLabel();
    m_list->Label(top);
    m_list->Action(As2Op::PushDuplicate);
    m_list->Push(As2PushValue::Null());
    m_list->Action(As2Op::Equals2);
    m_list->Branch(As2Op::If, exit);

    // Store the name on top of the stack in the loop variable.
    if (!stmt.vars.empty()) {
        const As2VarDecl& var = stmt.vars.front();
        Binding binding = m_state->function ? Resolve(var.name, var.position) : Binding{Binding::Kind::Local};
        if (binding.kind == Binding::Kind::Register) {
            m_list->Record(As2Op::StoreRegister, {binding.reg});
            m_list->Action(As2Op::Pop);
        } else {
            m_list->PushString(var.name);
            m_list->Action(As2Op::StackSwap);
            m_list->Action(As2Op::DefineLocal);
        }
    } else {
        Target target = MakeTarget(*stmt.init);
        if (target.kind == Target::Kind::Register) {
            m_list->Record(As2Op::StoreRegister, {target.reg});
            m_list->Action(As2Op::Pop);
        } else if (target.kind == Target::Kind::Member) {
            PushTargetObject(target);
            m_list->Action(As2Op::StackSwap);
            if (target.key)
                GenerateExpr(*target.key);
            else
                m_list->PushString(target.name);
            m_list->Action(As2Op::StackSwap);
            m_list->Action(As2Op::SetMember);
        } else if (target.kind == Target::Kind::Property) {
            StoreProperty(target.reg, false);
        } else {
            m_list->PushString(target.name);
            m_list->Action(As2Op::StackSwap);
            m_list->Action(target.kind == Target::Kind::Local ? As2Op::DefineLocal : As2Op::SetVariable);
        }
    }

    m_state->loops.push_back({broken, top, true});
    ++m_state->forInDepth;
    GenerateStatement(*stmt.body.front());
    --m_state->forInDepth;
    m_state->loops.pop_back();
    m_list->Branch(As2Op::Jump, top);
    m_list->Label(exit);
    m_list->Action(As2Op::Pop);
    m_list->Branch(As2Op::Jump, end);
    m_list->Label(broken);
    GenerateDrain();
    m_list->Label(end);
}

void As2CodeGenerator::GenerateSwitch(const As2Stmt& stmt)
{
    GenerateExpr(*stmt.expr);
    int end = m_list->NewLabel();
    std::vector<int> bodies;
    std::vector<int> entries;
    int defaultBody = -1;
    for (const As2SwitchCase& item : stmt.cases) {
        bodies.push_back(m_list->NewLabel());
        entries.push_back(m_list->NewLabel());
        if (!item.test)
            defaultBody = bodies.back();
    }
    // The value stays on the stack while the cases are compared; each way out drops it.
    for (size_t i = 0; i < stmt.cases.size(); ++i) {
        const As2SwitchCase& item = stmt.cases[i];
        if (!item.test)
            continue;
        m_list->SetPosition(item.position);
        m_list->Action(As2Op::PushDuplicate);
        GenerateExpr(*item.test);
        m_list->Action(m_swfVersion >= 6 ? As2Op::StrictEquals : As2Op::Equals2);
        m_list->Branch(As2Op::If, entries[i]);
    }
    m_list->Action(As2Op::Pop);
    m_list->Branch(As2Op::Jump, defaultBody >= 0 ? defaultBody : end);
    for (size_t i = 0; i < stmt.cases.size(); ++i) {
        if (!stmt.cases[i].test)
            continue;
        m_list->Label(entries[i]);
        m_list->Action(As2Op::Pop);
        m_list->Branch(As2Op::Jump, bodies[i]);
    }
    m_state->loops.push_back({end, -1, false});
    for (size_t i = 0; i < stmt.cases.size(); ++i) {
        m_list->Label(bodies[i]);
        for (const As2StmtPtr& inner : stmt.cases[i].body)
            GenerateStatement(*inner);
    }
    m_state->loops.pop_back();
    m_list->Label(end);
}

void As2CodeGenerator::GenerateJump(const As2Stmt& stmt)
{
    bool isBreak = stmt.kind == As2StmtKind::Break;
    std::vector<Loop>& loops = m_state->loops;
    for (auto it = loops.rbegin(); it != loops.rend(); ++it) {
        if (isBreak) {
            m_list->Branch(As2Op::Jump, it->breakLabel);
            return;
        }
        if (it->continueLabel >= 0) {
            m_list->Branch(As2Op::Jump, it->continueLabel);
            return;
        }
    }
    Fail(stmt.position, isBreak ? "break outside a loop or switch" : "continue outside a loop");
}

void As2CodeGenerator::GenerateReturn(const As2Stmt& stmt)
{
    // Names of enclosing for-in loops would otherwise stay on the stack after the call.
    for (int i = 0; i < m_state->forInDepth; ++i)
        GenerateDrain();
    if (stmt.expr)
        GenerateExpr(*stmt.expr);
    else
        m_list->Push(As2PushValue::Undefined());
    m_list->Action(As2Op::Return);
}

void As2CodeGenerator::GenerateTry(const As2Stmt& stmt)
{
    if (m_swfVersion < 7)
        Fail(stmt.position, "try needs SWF version 7 or later");
    int catchLabel = m_list->NewLabel();
    int finallyLabel = m_list->NewLabel();
    int end = m_list->NewLabel();
    bool hasCatch = !stmt.catches.empty();
    bool simpleCatch = stmt.catches.size() == 1 && stmt.catches.front().type.empty();

    std::string catchName;
    int catchRegister = -1;
    int temp = -1;
    if (simpleCatch) {
        const As2CatchClause& clause = stmt.catches.front();
        Binding binding = m_state->function ? Resolve(clause.name, clause.position) : Binding{};
        if (binding.kind == Binding::Kind::Register)
            catchRegister = binding.reg;
        else
            catchName = clause.name;
    } else if (hasCatch) {
        temp = AllocTemp(stmt.position);
        catchRegister = temp;
    }
    m_list->Try(hasCatch, stmt.hasFinally, catchName, catchRegister, catchLabel, finallyLabel, end);
    for (const As2StmtPtr& inner : stmt.body)
        GenerateStatement(*inner);
    m_list->Label(catchLabel);
    if (simpleCatch) {
        for (const As2StmtPtr& inner : stmt.catches.front().body)
            GenerateStatement(*inner);
    } else if (hasCatch) {
        // Typed catches: the first clause whose type the value is an instance of takes it.
        int handled = m_list->NewLabel();
        bool hasUntyped = false;
        for (const As2CatchClause& clause : stmt.catches) {
            m_list->SetPosition(clause.position);
            int next = m_list->NewLabel();
            if (!clause.type.empty()) {
                const As2ClassInfo* type = m_file ? m_loader.Resolve(clause.type, *m_file, m_package, clause.position)
                                                  : nullptr;
                if (!type)
                    Fail(clause.position, "unknown class '" + clause.type + "'");
                UseClass(type);
                m_list->Push(As2PushValue::Register(static_cast<uint8_t>(temp)));
                GenerateClassRef(*type);
                m_list->Action(As2Op::InstanceOf);
                m_list->Action(As2Op::Not);
                m_list->Branch(As2Op::If, next);
            } else {
                hasUntyped = true;
            }
            Binding binding = m_state->function ? Resolve(clause.name, clause.position) : Binding{Binding::Kind::Local};
            m_list->Push(As2PushValue::Register(static_cast<uint8_t>(temp)));
            if (binding.kind == Binding::Kind::Register) {
                m_list->Record(As2Op::StoreRegister, {binding.reg});
                m_list->Action(As2Op::Pop);
            } else {
                m_list->PushString(clause.name);
                m_list->Action(As2Op::StackSwap);
                m_list->Action(As2Op::DefineLocal);
            }
            for (const As2StmtPtr& inner : clause.body)
                GenerateStatement(*inner);
            m_list->Branch(As2Op::Jump, handled);
            m_list->Label(next);
        }
        if (!hasUntyped) {
            m_list->Push(As2PushValue::Register(static_cast<uint8_t>(temp)));
            m_list->Action(As2Op::Throw);
        }
        m_list->Label(handled);
    }
    m_list->Label(finallyLabel);
    for (const As2StmtPtr& inner : stmt.finallyBody)
        GenerateStatement(*inner);
    m_list->Label(end);
    if (temp >= 0)
        FreeTemp(static_cast<uint8_t>(temp));
}

void As2CodeGenerator::GenerateInlineActions(const As2Stmt& stmt)
{
    for (const As2InlineAction& action : stmt.actions) {
        m_list->SetPosition(action.position);
        if (action.name == "Push") {
            if (action.operands.empty())
                Fail(action.position, "Push needs at least one value");
            for (const As2ExprPtr& operand : action.operands) {
                const As2Expr& value = *operand;
                switch (value.kind) {
                case As2ExprKind::Number:
                    m_list->Push(As2PushValue::Number(value.number));
                    break;
                case As2ExprKind::String:
                    m_list->PushString(value.text);
                    break;
                case As2ExprKind::Boolean:
                    m_list->Push(As2PushValue::Boolean(value.number != 0));
                    break;
                case As2ExprKind::Null:
                    m_list->Push(As2PushValue::Null());
                    break;
                case As2ExprKind::Undefined:
                    m_list->Push(As2PushValue::Undefined());
                    break;
                case As2ExprKind::Identifier:
                    if (value.text == "NaN") {
                        m_list->Push(As2PushValue::Number(std::numeric_limits<double>::quiet_NaN()));
                        break;
                    }
                    if (value.text == "Infinity") {
                        m_list->Push(As2PushValue::Number(std::numeric_limits<double>::infinity()));
                        break;
                    }
                    if (value.text.size() > 8 && value.text.compare(0, 8, "register") == 0) {
                        int reg = std::atoi(value.text.c_str() + 8);
                        if (reg >= 0 && reg < 256) {
                            m_list->Push(As2PushValue::Register(static_cast<uint8_t>(reg)));
                            break;
                        }
                    }
                    [[fallthrough]];
                default:
                    Fail(value.position, "Push takes literal values only");
                }
            }
            continue;
        }
        int code = As2FindSimpleAction(action.name);
        if (code < 0)
            Fail(action.position, "unknown action '" + action.name + "'");
        if (!action.operands.empty())
            Fail(action.position, "'" + action.name + "' takes no operands");
        m_list->Action(static_cast<uint8_t>(code));
    }
}

} // namespace kvtools
