// Code generation: action blocks, functions with their registers, and name resolution.
#include "tools/as2c/As2CodeGenerator.h"

#include "tools/as2c/As2Actions.h"

#include <algorithm>

namespace kvtools {
namespace {

bool ContainsSuperCall(const As2Expr& expr);

bool ContainsSuperCall(const As2StmtList& list);

bool ContainsSuperCall(const As2Stmt& stmt)
{
    for (const As2VarDecl& var : stmt.vars) {
        if (var.init && ContainsSuperCall(*var.init))
            return true;
    }
    for (const As2ExprPtr* expr : {&stmt.expr, &stmt.init, &stmt.update}) {
        if (*expr && ContainsSuperCall(**expr))
            return true;
    }
    if (ContainsSuperCall(stmt.body) || ContainsSuperCall(stmt.finallyBody))
        return true;
    if ((stmt.then && ContainsSuperCall(*stmt.then)) || (stmt.otherwise && ContainsSuperCall(*stmt.otherwise)))
        return true;
    for (const As2SwitchCase& item : stmt.cases) {
        if ((item.test && ContainsSuperCall(*item.test)) || ContainsSuperCall(item.body))
            return true;
    }
    for (const As2CatchClause& clause : stmt.catches) {
        if (ContainsSuperCall(clause.body))
            return true;
    }
    return false;
}

bool ContainsSuperCall(const As2StmtList& list)
{
    for (const As2StmtPtr& stmt : list) {
        if (ContainsSuperCall(*stmt))
            return true;
    }
    return false;
}

bool ContainsSuperCall(const As2Expr& expr)
{
    if (expr.kind == As2ExprKind::Function)
        return false; // a nested function's super is its own
    if (expr.kind == As2ExprKind::Call && expr.a->kind == As2ExprKind::Super)
        return true;
    for (const As2ExprPtr* child : {&expr.a, &expr.b, &expr.c}) {
        if (*child && ContainsSuperCall(**child))
            return true;
    }
    for (const As2ExprPtr& item : expr.list) {
        if (ContainsSuperCall(*item))
            return true;
    }
    return false;
}

// Functions and variables a frame script declares outside functions.
void CollectTopLevelNames(const As2Stmt& stmt, std::set<std::string>& names)
{
    for (const As2VarDecl& var : stmt.vars)
        names.insert(var.name);
    if (stmt.kind == As2StmtKind::Function) {
        names.insert(stmt.function->name);
        return;
    }
    for (const As2StmtPtr& inner : stmt.body)
        CollectTopLevelNames(*inner, names);
    for (const As2StmtPtr* branch : {&stmt.then, &stmt.otherwise}) {
        if (*branch)
            CollectTopLevelNames(**branch, names);
    }
    for (const As2SwitchCase& item : stmt.cases) {
        for (const As2StmtPtr& inner : item.body)
            CollectTopLevelNames(*inner, names);
    }
    for (const As2CatchClause& clause : stmt.catches) {
        names.insert(clause.name);
        for (const As2StmtPtr& inner : clause.body)
            CollectTopLevelNames(*inner, names);
    }
    for (const As2StmtPtr& inner : stmt.finallyBody)
        CollectTopLevelNames(*inner, names);
}

} // namespace

As2CodeGenerator::As2CodeGenerator(As2ClassLoader& loader, int swfVersion)
    : m_loader(loader), m_swfVersion(swfVersion)
{
}

void As2CodeGenerator::Fail(const As2Position& position, const std::string& message) const
{
    throw As2CompileError(position, message);
}

void As2CodeGenerator::BeginBlock(const As2ClassInfo* classInfo, const As2File* file)
{
    m_list = std::make_unique<As2ActionList>();
    m_class = classInfo;
    m_file = file;
    m_package = classInfo ? classInfo->packageName : "";
}

std::vector<uint8_t> As2CodeGenerator::FinishBlock()
{
    std::vector<uint8_t> bytes = m_list->Assemble(m_swfVersion >= 5);
    m_list.reset();
    m_class = nullptr;
    m_file = nullptr;
    m_state = nullptr;
    return bytes;
}

std::vector<uint8_t> As2CodeGenerator::GenerateScript(const As2File& file)
{
    BeginBlock(nullptr, &file);
    FunctionState top;
    for (const As2StmtPtr& stmt : file.statements)
        CollectTopLevelNames(*stmt, top.topLevelNames);
    m_state = &top;
    m_loader.UseImports(file);
    GenerateBody(file.statements);
    return FinishBlock();
}

std::vector<uint8_t> As2CodeGenerator::GenerateMainCall(const As2ClassInfo& mainClass)
{
    BeginBlock(nullptr, mainClass.file);
    FunctionState top;
    m_state = &top;
    UseClass(&mainClass);
    GenerateThis(mainClass.decl->position);
    m_list->Push(As2PushValue::Integer(1));
    GenerateClassRef(mainClass);
    m_list->PushString("main");
    m_list->Action(As2Op::CallMethod);
    m_list->Action(As2Op::Pop);
    return FinishBlock();
}

void As2CodeGenerator::GenerateBody(const As2StmtList& body)
{
    // Function declarations are defined before the code around them runs.
    for (const As2StmtPtr& stmt : body) {
        if (stmt->kind != As2StmtKind::Function)
            continue;
        m_list->SetPosition(stmt->position);
        GenerateFunctionDeclaration(*stmt->function, stmt->position);
    }
    for (const As2StmtPtr& stmt : body) {
        if (stmt->kind != As2StmtKind::Function)
            GenerateStatement(*stmt);
    }
}

void As2CodeGenerator::GenerateFunctionDeclaration(const As2Function& function, const As2Position& position)
{
    if (!m_state->function) {
        GenerateFunction(function, function.name, false); // named: the player stores it on the timeline
        return;
    }
    Binding binding = Resolve(function.name, position);
    if (binding.kind == Binding::Kind::Register) {
        GenerateFunction(function, "", false);
        m_list->Record(As2Op::StoreRegister, {binding.reg});
        m_list->Action(As2Op::Pop);
    } else {
        m_list->PushString(function.name);
        GenerateFunction(function, "", false);
        m_list->Action(As2Op::DefineLocal);
    }
}

void As2CodeGenerator::GenerateFunction(const As2Function& function, const std::string& recordName, bool isMember,
                                        const As2ClassInfo* constructorOf)
{
    As2FunctionFacts facts = As2AnalyzeFunction(function);
    FunctionState state;
    state.parent = m_state;
    state.function = &function;
    state.isV2 = UsesV2();
    state.inClass = m_class != nullptr;
    state.isStatic = isMember ? function.isStatic : (m_state && m_state->isStatic);
    state.isConstructor = constructorOf != nullptr;

    As2FunctionRecord record;
    record.name = recordName;
    record.isV2 = state.isV2;
    int reg = 1;
    if (state.isV2) {
        using namespace As2FunctionFlag;
        bool wantSuper = facts.usesSuper || (constructorOf && constructorOf->superClass);
        bool wantThis = facts.usesThis || wantSuper || state.inClass;
        uint16_t flags = 0;
        auto preload = [&](bool want, uint16_t preloadFlag, uint16_t suppressFlag, uint8_t& slot) {
            if (want) {
                flags |= preloadFlag;
                slot = static_cast<uint8_t>(reg++);
            } else if (!facts.hasEval) {
                flags |= suppressFlag;
            }
        };
        // The player fills preloaded registers from 1 in this order.
        preload(wantThis, PreloadThis, SuppressThis, state.thisRegister);
        preload(facts.usesArguments, PreloadArguments, SuppressArguments, state.argumentsRegister);
        preload(wantSuper, PreloadSuper, SuppressSuper, state.superRegister);
        preload(facts.usesRoot, PreloadRoot, 0, state.rootRegister);
        preload(facts.usesParent, PreloadParent, 0, state.parentRegister);
        preload(facts.usesGlobal, PreloadGlobal, 0, state.globalRegister);
        record.flags = flags;
    }
    bool useRegisters = state.isV2 && !facts.hasWith && !facts.hasEval;
    for (const std::string& name : facts.declared) {
        state.locals.insert(name);
        if (useRegisters && !facts.captured.count(name) && reg < 255)
            state.registers[name] = static_cast<uint8_t>(reg++);
    }
    for (const As2Param& param : function.params) {
        auto found = state.registers.find(param.name);
        record.params.emplace_back(found == state.registers.end() ? 0 : found->second, param.name);
    }
    state.nextRegister = reg;

    FunctionState* saved = m_state;
    m_state = &state;
    int end = m_list->NewLabel();
    m_list->SetPosition(function.position);
    size_t handle = m_list->Function(std::move(record), end);
    if (constructorOf)
        GenerateConstructorPrologue(*constructorOf, function);
    GenerateBody(function.body);
    m_list->Label(end);
    m_list->SetRegisterCount(handle, static_cast<uint8_t>(state.isV2 ? state.nextRegister : 0));
    m_state = saved;
}

void As2CodeGenerator::GenerateConstructorPrologue(const As2ClassInfo& info, const As2Function& function)
{
    if (info.superClass && !ContainsSuperCall(function.body)) {
        // A constructor that does not call super() calls it first, without arguments.
        m_list->Push(As2PushValue::Integer(0));
        GenerateSuper(function.position);
        m_list->Push(As2PushValue::Undefined());
        m_list->Action(As2Op::CallMethod);
        m_list->Action(As2Op::Pop);
    }
    // Initial values that are not constants are given to each new object. They cannot see the
    // constructor's parameters and variables.
    std::set<std::string> locals;
    std::map<std::string, uint8_t> registers;
    std::swap(locals, m_state->locals);
    std::swap(registers, m_state->registers);
    for (const As2MemberVar& var : info.decl->vars) {
        if (var.isStatic || !var.init)
            continue;
        As2ExprKind kind = var.init->kind;
        bool constant = kind == As2ExprKind::Number || kind == As2ExprKind::String || kind == As2ExprKind::Boolean ||
                        kind == As2ExprKind::Null || kind == As2ExprKind::Undefined;
        if (constant)
            continue;
        m_list->SetPosition(var.position);
        GenerateThis(var.position);
        m_list->PushString(var.name);
        GenerateExpr(*var.init);
        m_list->Action(As2Op::SetMember);
    }
    std::swap(locals, m_state->locals);
    std::swap(registers, m_state->registers);
}

As2CodeGenerator::Binding As2CodeGenerator::Resolve(const std::string& name, const As2Position& position)
{
    Binding binding;
    for (FunctionState* state = m_state; state && state->function; state = state->parent) {
        if (!state->locals.count(name))
            continue;
        if (state == m_state) {
            auto found = state->registers.find(name);
            if (found != state->registers.end()) {
                binding.kind = Binding::Kind::Register;
                binding.reg = found->second;
            } else {
                binding.kind = Binding::Kind::Local;
            }
        }
        return binding; // a variable of an enclosing function is reached by name
    }
    if (m_state && m_state->function) {
        uint8_t reg = 0;
        if (name == "arguments")
            reg = m_state->argumentsRegister;
        else if (name == "_root")
            reg = m_state->rootRegister;
        else if (name == "_parent")
            reg = m_state->parentRegister;
        else if (name == "_global")
            reg = m_state->globalRegister;
        if (reg) {
            binding.kind = Binding::Kind::Register;
            binding.reg = reg;
            return binding;
        }
    }
    if (m_class && m_state) {
        if (!m_state->isStatic && m_class->FindInstanceMember(name)) {
            binding.kind = Binding::Kind::ThisMember;
            return binding;
        }
        if (const As2ClassInfo* owner = m_class->FindStaticMember(name)) {
            binding.kind = Binding::Kind::StaticMember;
            binding.owner = owner;
            UseClass(owner);
            return binding;
        }
    }
    for (FunctionState* state = m_state; state; state = state->parent) {
        if (state->topLevelNames.count(name))
            return binding; // the script's own variable or function
    }
    if (m_file && name != "arguments" && name != "_root" && name != "_parent" && name != "_global" &&
        name != "this") {
        if (const As2ClassInfo* info = m_loader.Resolve(name, *m_file, m_package, position)) {
            UseClass(info);
            binding.kind = Binding::Kind::Class;
            binding.owner = info;
            return binding;
        }
    }
    return binding;
}

uint8_t As2CodeGenerator::AllocTemp(const As2Position& position)
{
    FunctionState& state = *m_state;
    if (state.isV2 && state.function) {
        if (!state.freeTemps.empty()) {
            uint8_t reg = state.freeTemps.back();
            state.freeTemps.pop_back();
            return reg;
        }
        if (state.nextRegister >= 255)
            Fail(position, "function needs more than 255 registers");
        return static_cast<uint8_t>(state.nextRegister++);
    }
    // Outside DefineFunction2 the four registers are shared by the whole player; 1 and 2 hold
    // the class being defined in init actions.
    for (uint8_t reg : {uint8_t(0), uint8_t(3)}) {
        if (std::find(state.usedTemps.begin(), state.usedTemps.end(), reg) == state.usedTemps.end()) {
            state.usedTemps.push_back(reg);
            return reg;
        }
    }
    Fail(position, "expression too complex for this SWF version; split it into statements");
}

void As2CodeGenerator::FreeTemp(uint8_t reg)
{
    FunctionState& state = *m_state;
    if (state.isV2 && state.function)
        state.freeTemps.push_back(reg);
    else
        state.usedTemps.erase(std::find(state.usedTemps.begin(), state.usedTemps.end(), reg));
}

void As2CodeGenerator::UseClass(const As2ClassInfo* info)
{
    m_loader.MarkUsed(info);
}

} // namespace kvtools
