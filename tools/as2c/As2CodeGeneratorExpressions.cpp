// Code generation of expressions: names, members, operators, assignments and literals.
#include "tools/as2c/As2CodeGenerator.h"

#include "tools/as2c/As2Actions.h"

#include <algorithm>

namespace kvtools {
namespace {

bool IsSimpleKey(const As2Expr& expr)
{
    return IsLiteral(expr) || expr.kind == As2ExprKind::Identifier || expr.kind == As2ExprKind::This;
}

} // namespace

void As2CodeGenerator::GenerateExpr(const As2Expr& expr, bool keep)
{
    m_list->SetPosition(expr.position);
    switch (expr.kind) {
    case As2ExprKind::Number:
        if (keep)
            m_list->Push(As2PushValue::Number(expr.number));
        return;
    case As2ExprKind::String:
        if (keep)
            m_list->PushString(expr.text);
        return;
    case As2ExprKind::Boolean:
        if (keep)
            m_list->Push(As2PushValue::Boolean(expr.number != 0));
        return;
    case As2ExprKind::Null:
        if (keep)
            m_list->Push(As2PushValue::Null());
        return;
    case As2ExprKind::Undefined:
        if (keep)
            m_list->Push(As2PushValue::Undefined());
        return;
    case As2ExprKind::Identifier:
        GenerateIdentifier(expr);
        break;
    case As2ExprKind::This:
        GenerateThis(expr.position);
        break;
    case As2ExprKind::Super:
        GenerateSuper(expr.position);
        break;
    case As2ExprKind::Member:
        GenerateMember(expr);
        break;
    case As2ExprKind::Index:
        GenerateExpr(*expr.a);
        GenerateExpr(*expr.b);
        m_list->Action(As2Op::GetMember);
        break;
    case As2ExprKind::Call:
        GenerateCall(expr, keep);
        return;
    case As2ExprKind::New:
        GenerateNew(expr);
        break;
    case As2ExprKind::Unary:
        GenerateUnary(expr, keep);
        return;
    case As2ExprKind::Update:
        GenerateUpdate(expr, keep);
        return;
    case As2ExprKind::Binary:
        GenerateBinary(expr);
        break;
    case As2ExprKind::Logical:
        GenerateLogical(expr, keep);
        return;
    case As2ExprKind::Conditional:
        GenerateConditional(expr, keep);
        return;
    case As2ExprKind::Assign:
        GenerateAssign(expr, keep);
        return;
    case As2ExprKind::Sequence:
        for (size_t i = 0; i + 1 < expr.list.size(); ++i)
            GenerateExpr(*expr.list[i], false);
        GenerateExpr(*expr.list.back(), keep);
        return;
    case As2ExprKind::Function:
        GenerateFunctionLiteral(*expr.function);
        break;
    case As2ExprKind::ArrayLiteral:
        GenerateArray(expr);
        break;
    case As2ExprKind::ObjectLiteral:
        GenerateObject(expr);
        break;
    }
    if (!keep)
        m_list->Action(As2Op::Pop);
}

void As2CodeGenerator::GenerateIdentifier(const As2Expr& expr)
{
    const std::string& name = expr.text;
    Binding binding = Resolve(name, expr.position);
    switch (binding.kind) {
    case Binding::Kind::Register:
        m_list->Push(As2PushValue::Register(binding.reg));
        break;
    case Binding::Kind::Local:
    case Binding::Kind::Variable:
        if (binding.kind == Binding::Kind::Variable && name == "newline") {
            m_list->PushString("\n");
            break;
        }
        if (int index = As2PropertyIndex(name); binding.kind == Binding::Kind::Variable && index >= 0) {
            // A clip property by itself is a property of the current target.
            LoadProperty(static_cast<uint8_t>(index));
            break;
        }
        m_list->PushString(name);
        m_list->Action(As2Op::GetVariable);
        break;
    case Binding::Kind::ThisMember:
        GenerateThis(expr.position);
        m_list->PushString(name);
        m_list->Action(As2Op::GetMember);
        break;
    case Binding::Kind::StaticMember:
        GenerateClassRef(*binding.owner);
        m_list->PushString(name);
        m_list->Action(As2Op::GetMember);
        break;
    case Binding::Kind::Class:
        GenerateClassRef(*binding.owner);
        break;
    }
}

bool As2CodeGenerator::GenerateClassChain(const As2Expr& expr)
{
    // a.b.C.d, where a names nothing in scope, refers to the class a.b.C when one exists.
    std::vector<const std::string*> segments;
    const As2Expr* node = &expr;
    while (node->kind == As2ExprKind::Member) {
        segments.push_back(&node->text);
        node = node->a.get();
    }
    if (node->kind != As2ExprKind::Identifier || !m_file)
        return false;
    const std::string& root = node->text;
    if (root == "_root" || root == "_parent" || root == "_global" || root == "arguments" || root.rfind("_level", 0) == 0)
        return false;
    if (Resolve(root, node->position).kind != Binding::Kind::Variable)
        return false;
    std::reverse(segments.begin(), segments.end());
    for (size_t length = segments.size(); length >= 1; --length) {
        std::string name = root;
        for (size_t i = 0; i < length; ++i)
            name += "." + *segments[i];
        const As2ClassInfo* info = m_loader.Find(name, expr.position);
        if (!info)
            continue;
        UseClass(info);
        GenerateClassRef(*info);
        for (size_t i = length; i < segments.size(); ++i) {
            m_list->PushString(*segments[i]);
            m_list->Action(As2Op::GetMember);
        }
        return true;
    }
    return false;
}

void As2CodeGenerator::GenerateMember(const As2Expr& expr)
{
    if (GenerateClassChain(expr))
        return;
    GenerateExpr(*expr.a);
    m_list->PushString(expr.text);
    m_list->Action(As2Op::GetMember);
}

void As2CodeGenerator::GenerateThis(const As2Position& position)
{
    if (m_state && m_state->function && m_state->thisRegister) {
        m_list->Push(As2PushValue::Register(m_state->thisRegister));
        return;
    }
    m_list->PushString("this");
    m_list->Action(As2Op::GetVariable);
}

void As2CodeGenerator::GenerateSuper(const As2Position& position)
{
    if (!m_class || !m_state || !m_state->function)
        Fail(position, "'super' is only allowed in the methods of a class");
    if (m_state->superRegister) {
        m_list->Push(As2PushValue::Register(m_state->superRegister));
        return;
    }
    m_list->PushString("super");
    m_list->Action(As2Op::GetVariable);
}

void As2CodeGenerator::GenerateClassRef(const As2ClassInfo& info)
{
    GenerateDottedPath(info.fullName);
}

void As2CodeGenerator::GenerateCast(const As2ClassInfo& info, const As2Expr& value, bool keep)
{
    GenerateClassRef(info);
    GenerateExpr(value);
    m_list->Action(As2Op::CastOp);
    if (!keep)
        m_list->Action(As2Op::Pop);
}

void As2CodeGenerator::GenerateDottedPath(const std::string& path)
{
    size_t start = 0;
    bool first = true;
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        if (dot == std::string::npos)
            dot = path.size();
        m_list->PushString(path.substr(start, dot - start));
        m_list->Action(first ? As2Op::GetVariable : As2Op::GetMember);
        first = false;
        start = dot + 1;
    }
}

const As2ClassInfo* As2CodeGenerator::ClassOfChain(const As2Expr& expr)
{
    std::string name;
    const As2Expr* node = &expr;
    while (node->kind == As2ExprKind::Member) {
        name = "." + node->text + name;
        node = node->a.get();
    }
    if (node->kind != As2ExprKind::Identifier || !m_file)
        return nullptr;
    if (Resolve(node->text, node->position).kind != Binding::Kind::Variable)
        return nullptr;
    const As2ClassInfo* info = m_loader.Find(node->text + name, expr.position);
    if (info)
        UseClass(info);
    return info;
}

void As2CodeGenerator::GenerateUnary(const As2Expr& expr, bool keep)
{
    const std::string& op = expr.op;
    if (op == "void") {
        GenerateExpr(*expr.a, false);
        if (keep)
            m_list->Push(As2PushValue::Undefined());
        return;
    }
    if (op == "delete") {
        const As2Expr& target = *expr.a;
        if (target.kind == As2ExprKind::Identifier) {
            Binding binding = Resolve(target.text, target.position);
            switch (binding.kind) {
            case Binding::Kind::Register:
                m_list->Push(As2PushValue::Boolean(false)); // a register variable cannot be deleted
                break;
            case Binding::Kind::ThisMember:
                GenerateThis(target.position);
                m_list->PushString(target.text);
                m_list->Action(As2Op::Delete);
                break;
            case Binding::Kind::StaticMember:
                GenerateClassRef(*binding.owner);
                m_list->PushString(target.text);
                m_list->Action(As2Op::Delete);
                break;
            default:
                m_list->PushString(target.text);
                m_list->Action(As2Op::Delete2);
                break;
            }
        } else {
            GenerateExpr(*target.a);
            if (target.kind == As2ExprKind::Member)
                m_list->PushString(target.text);
            else
                GenerateExpr(*target.b);
            m_list->Action(As2Op::Delete);
        }
    } else if (op == "-") {
        m_list->Push(As2PushValue::Integer(0));
        GenerateExpr(*expr.a);
        m_list->Action(As2Op::Subtract);
    } else {
        GenerateExpr(*expr.a);
        if (op == "+") {
            m_list->Action(As2Op::ToNumber);
        } else if (op == "!") {
            m_list->Action(As2Op::Not);
        } else if (op == "~") {
            m_list->Push(As2PushValue::Integer(-1));
            m_list->Action(As2Op::BitXor);
        } else if (op == "typeof") {
            m_list->Action(As2Op::TypeOf);
        } else {
            Fail(expr.position, "unknown operator '" + op + "'");
        }
    }
    if (!keep)
        m_list->Action(As2Op::Pop);
}

void As2CodeGenerator::GenerateBinary(const As2Expr& expr)
{
    GenerateExpr(*expr.a);
    GenerateExpr(*expr.b);
    m_list->SetPosition(expr.position);
    GenerateBinaryOperator(expr.op, expr.position);
}

void As2CodeGenerator::GenerateBinaryOperator(const std::string& op, const As2Position& position)
{
    struct Simple {
        const char* op;
        uint8_t code;
    };
    static constexpr Simple kSimple[] = {
        {"+", As2Op::Add2}, {"-", As2Op::Subtract}, {"*", As2Op::Multiply}, {"/", As2Op::Divide},
        {"%", As2Op::Modulo}, {"==", As2Op::Equals2}, {"===", As2Op::StrictEquals}, {"<", As2Op::Less2},
        {"&", As2Op::BitAnd}, {"|", As2Op::BitOr}, {"^", As2Op::BitXor}, {"<<", As2Op::BitLShift},
        {">>", As2Op::BitRShift}, {">>>", As2Op::BitURShift}, {"instanceof", As2Op::InstanceOf},
    };
    for (const Simple& simple : kSimple) {
        if (op == simple.op) {
            m_list->Action(simple.code);
            return;
        }
    }
    bool hasGreater = m_swfVersion >= 6;
    if (op == "!=") {
        m_list->Action(As2Op::Equals2);
        m_list->Action(As2Op::Not);
    } else if (op == "!==") {
        m_list->Action(As2Op::StrictEquals);
        m_list->Action(As2Op::Not);
    } else if (op == ">") {
        if (hasGreater) {
            m_list->Action(As2Op::Greater);
        } else {
            m_list->Action(As2Op::StackSwap);
            m_list->Action(As2Op::Less2);
        }
    } else if (op == "<=") {
        // a <= b is !(a > b), as the player compares.
        if (hasGreater) {
            m_list->Action(As2Op::Greater);
        } else {
            m_list->Action(As2Op::StackSwap);
            m_list->Action(As2Op::Less2);
        }
        m_list->Action(As2Op::Not);
    } else if (op == ">=") {
        m_list->Action(As2Op::Less2);
        m_list->Action(As2Op::Not);
    } else {
        Fail(position, "unknown operator '" + op + "'");
    }
}

void As2CodeGenerator::GenerateLogical(const As2Expr& expr, bool keep)
{
    bool isAnd = expr.op == "&&";
    int end = m_list->NewLabel();
    GenerateExpr(*expr.a);
    if (keep) {
        // The left value is the result when it decides.
        m_list->Action(As2Op::PushDuplicate);
        if (isAnd)
            m_list->Action(As2Op::Not);
        m_list->Branch(As2Op::If, end);
        m_list->Action(As2Op::Pop);
        GenerateExpr(*expr.b);
    } else {
        if (isAnd)
            m_list->Action(As2Op::Not);
        m_list->Branch(As2Op::If, end);
        GenerateExpr(*expr.b, false);
    }
    m_list->Label(end);
}

void As2CodeGenerator::GenerateConditional(const As2Expr& expr, bool keep)
{
    int otherwise = m_list->NewLabel();
    int end = m_list->NewLabel();
    BranchIfFalse(*expr.a, otherwise);
    GenerateExpr(*expr.b, keep);
    m_list->Branch(As2Op::Jump, end);
    m_list->Label(otherwise);
    GenerateExpr(*expr.c, keep);
    m_list->Label(end);
}

As2CodeGenerator::Target As2CodeGenerator::MakeTarget(const As2Expr& expr)
{
    Target target;
    if (expr.kind == As2ExprKind::Identifier) {
        target.name = expr.text;
        Binding binding = Resolve(expr.text, expr.position);
        switch (binding.kind) {
        case Binding::Kind::Register:
            target.kind = Target::Kind::Register;
            target.reg = binding.reg;
            break;
        case Binding::Kind::Local:
            target.kind = Target::Kind::Local;
            break;
        case Binding::Kind::Variable:
        case Binding::Kind::Class:
            target.kind = Target::Kind::Variable;
            if (int index = As2PropertyIndex(expr.text); index >= 0 && binding.kind == Binding::Kind::Variable) {
                target.kind = Target::Kind::Property;
                target.reg = static_cast<uint8_t>(index);
            }
            break;
        case Binding::Kind::ThisMember:
            target.kind = Target::Kind::Member;
            target.objectIsThis = true;
            break;
        case Binding::Kind::StaticMember:
            target.kind = Target::Kind::Member;
            target.objectClass = binding.owner;
            break;
        }
        return target;
    }
    target.kind = Target::Kind::Member;
    target.object = expr.a.get();
    if (expr.kind == As2ExprKind::Member)
        target.name = expr.text;
    else
        target.key = expr.b.get();
    return target;
}

void As2CodeGenerator::PushTargetObject(const Target& target)
{
    if (target.objectIsThis)
        GenerateThis(As2Position{});
    else if (target.objectClass)
        GenerateClassRef(*target.objectClass);
    else
        GenerateExpr(*target.object);
}

void As2CodeGenerator::StoreNamed(const Target& target, bool keep)
{
    if (keep)
        m_list->Action(As2Op::PushDuplicate);
    m_list->PushString(target.name);
    m_list->Action(As2Op::StackSwap);
    m_list->Action(target.kind == Target::Kind::Local ? As2Op::DefineLocal : As2Op::SetVariable);
}

void As2CodeGenerator::LoadProperty(uint8_t index)
{
    m_list->PushString("");
    m_list->Push(As2PushValue::Integer(index));
    m_list->Action(As2Op::GetProperty);
}

void As2CodeGenerator::StoreProperty(uint8_t index, bool keep)
{
    // [value] -> ["", index, value] for SetProperty
    if (keep)
        m_list->Action(As2Op::PushDuplicate);
    m_list->PushString("");
    m_list->Action(As2Op::StackSwap);
    m_list->Push(As2PushValue::Integer(index));
    m_list->Action(As2Op::StackSwap);
    m_list->Action(As2Op::SetProperty);
}

void As2CodeGenerator::GenerateAssign(const As2Expr& expr, bool keep)
{
    Target target = MakeTarget(*expr.a);
    bool compound = expr.op != "=";
    std::string binary = compound ? expr.op.substr(0, expr.op.size() - 1) : "";
    switch (target.kind) {
    case Target::Kind::Register:
        if (compound)
            m_list->Push(As2PushValue::Register(target.reg));
        GenerateExpr(*expr.b);
        if (compound)
            GenerateBinaryOperator(binary, expr.position);
        m_list->Record(As2Op::StoreRegister, {target.reg});
        if (!keep)
            m_list->Action(As2Op::Pop);
        return;
    case Target::Kind::Local:
    case Target::Kind::Variable: {
        uint8_t store = target.kind == Target::Kind::Local ? As2Op::DefineLocal : As2Op::SetVariable;
        if (!keep)
            m_list->PushString(target.name);
        if (compound) {
            m_list->PushString(target.name);
            m_list->Action(As2Op::GetVariable);
        }
        GenerateExpr(*expr.b);
        if (compound)
            GenerateBinaryOperator(binary, expr.position);
        if (keep)
            StoreNamed(target, true);
        else
            m_list->Action(store);
        return;
    }
    case Target::Kind::Property:
        if (!keep) {
            m_list->PushString("");
            m_list->Push(As2PushValue::Integer(target.reg));
        }
        if (compound)
            LoadProperty(target.reg);
        GenerateExpr(*expr.b);
        if (compound)
            GenerateBinaryOperator(binary, expr.position);
        if (keep)
            StoreProperty(target.reg, true);
        else
            m_list->Action(As2Op::SetProperty);
        return;
    case Target::Kind::Member:
        break;
    }

    PushTargetObject(target);
    if (!compound) {
        if (target.key)
            GenerateExpr(*target.key);
        else
            m_list->PushString(target.name);
        GenerateExpr(*expr.b);
    } else if (target.key && !IsSimpleKey(*target.key)) {
        // [o] -> [o, key, o[key] op value], computing the key once.
        GenerateExpr(*target.key);
        uint8_t key = AllocTemp(expr.position);
        m_list->Record(As2Op::StoreRegister, {key});
        m_list->Action(As2Op::Pop);
        m_list->Action(As2Op::PushDuplicate);
        m_list->Push(As2PushValue::Register(key));
        m_list->Action(As2Op::GetMember);
        GenerateExpr(*expr.b);
        GenerateBinaryOperator(binary, expr.position);
        m_list->Push(As2PushValue::Register(key));
        m_list->Action(As2Op::StackSwap);
        FreeTemp(key);
    } else {
        auto pushKey = [&]() {
            if (target.key)
                GenerateExpr(*target.key);
            else
                m_list->PushString(target.name);
        };
        m_list->Action(As2Op::PushDuplicate);
        pushKey();
        m_list->Action(As2Op::GetMember);
        GenerateExpr(*expr.b);
        GenerateBinaryOperator(binary, expr.position);
        pushKey();
        m_list->Action(As2Op::StackSwap);
    }
    m_list->SetPosition(expr.position);
    if (keep) {
        uint8_t value = AllocTemp(expr.position);
        m_list->Record(As2Op::StoreRegister, {value});
        m_list->Action(As2Op::SetMember);
        m_list->Push(As2PushValue::Register(value));
        FreeTemp(value);
    } else {
        m_list->Action(As2Op::SetMember);
    }
}

void As2CodeGenerator::GenerateUpdate(const As2Expr& expr, bool keep)
{
    uint8_t step = expr.op == "++" ? As2Op::Increment : As2Op::Decrement;
    bool postfixValue = keep && !expr.prefix;
    Target target = MakeTarget(*expr.a);
    switch (target.kind) {
    case Target::Kind::Register:
        m_list->Push(As2PushValue::Register(target.reg));
        if (postfixValue)
            m_list->Push(As2PushValue::Register(target.reg));
        m_list->Action(step);
        m_list->Record(As2Op::StoreRegister, {target.reg});
        if (!keep || postfixValue)
            m_list->Action(As2Op::Pop);
        return;
    case Target::Kind::Local:
    case Target::Kind::Variable: {
        uint8_t store = target.kind == Target::Kind::Local ? As2Op::DefineLocal : As2Op::SetVariable;
        if (!keep) {
            m_list->PushString(target.name);
            m_list->PushString(target.name);
            m_list->Action(As2Op::GetVariable);
            m_list->Action(step);
            m_list->Action(store);
            return;
        }
        m_list->PushString(target.name);
        m_list->Action(As2Op::GetVariable);
        if (postfixValue) {
            m_list->Action(As2Op::PushDuplicate);
            m_list->Action(step);
            StoreNamed(target, false);
        } else {
            m_list->Action(step);
            StoreNamed(target, true);
        }
        return;
    }
    case Target::Kind::Property:
        if (!keep) {
            m_list->PushString("");
            m_list->Push(As2PushValue::Integer(target.reg));
            LoadProperty(target.reg);
            m_list->Action(step);
            m_list->Action(As2Op::SetProperty);
            return;
        }
        LoadProperty(target.reg);
        if (postfixValue)
            m_list->Action(As2Op::PushDuplicate);
        m_list->Action(step);
        StoreProperty(target.reg, keep && !postfixValue);
        return;
    case Target::Kind::Member:
        break;
    }

    PushTargetObject(target);
    int key = -1;
    if (target.key && !IsSimpleKey(*target.key)) {
        GenerateExpr(*target.key);
        key = AllocTemp(expr.position);
        m_list->Record(As2Op::StoreRegister, {static_cast<uint8_t>(key)});
        m_list->Action(As2Op::Pop);
    }
    auto pushKey = [&]() {
        if (key >= 0)
            m_list->Push(As2PushValue::Register(static_cast<uint8_t>(key)));
        else if (target.key)
            GenerateExpr(*target.key);
        else
            m_list->PushString(target.name);
    };
    m_list->Action(As2Op::PushDuplicate);
    pushKey();
    m_list->Action(As2Op::GetMember); // [o, old]
    int value = -1;
    if (postfixValue) {
        value = AllocTemp(expr.position);
        m_list->Record(As2Op::StoreRegister, {static_cast<uint8_t>(value)});
    }
    m_list->Action(step); // [o, new]
    if (keep && !postfixValue) {
        value = AllocTemp(expr.position);
        m_list->Record(As2Op::StoreRegister, {static_cast<uint8_t>(value)});
    }
    pushKey();
    m_list->Action(As2Op::StackSwap);
    m_list->Action(As2Op::SetMember);
    if (value >= 0) {
        m_list->Push(As2PushValue::Register(static_cast<uint8_t>(value)));
        FreeTemp(static_cast<uint8_t>(value));
    }
    if (key >= 0)
        FreeTemp(static_cast<uint8_t>(key));
}

void As2CodeGenerator::GenerateFunctionLiteral(const As2Function& function)
{
    GenerateFunction(function, "", false);
}

void As2CodeGenerator::GenerateArray(const As2Expr& expr)
{
    for (auto it = expr.list.rbegin(); it != expr.list.rend(); ++it)
        GenerateExpr(**it);
    m_list->SetPosition(expr.position);
    m_list->Push(As2PushValue::Integer(static_cast<int32_t>(expr.list.size())));
    m_list->Action(As2Op::InitArray);
}

void As2CodeGenerator::GenerateObject(const As2Expr& expr)
{
    for (size_t i = 0; i < expr.list.size(); ++i) {
        m_list->PushString(expr.keys[i]);
        GenerateExpr(*expr.list[i]);
    }
    m_list->SetPosition(expr.position);
    m_list->Push(As2PushValue::Integer(static_cast<int32_t>(expr.list.size())));
    m_list->Action(As2Op::InitObject);
}

} // namespace kvtools
