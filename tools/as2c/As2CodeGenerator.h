// Turns parsed scripts and classes into action blocks: frame scripts, class init actions, and the
// functions, statements and expressions inside them.
#pragma once

#include "tools/as2c/As2ActionList.h"
#include "tools/as2c/As2ClassLoader.h"
#include "tools/as2c/As2ScopeAnalysis.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvtools {

class As2CodeGenerator {
public:
    As2CodeGenerator(As2ClassLoader& loader, int swfVersion);

    // The frame script made of the file's statements; classes it names are marked used.
    std::vector<uint8_t> GenerateScript(const As2File& file);
    // A frame script that calls the class's static main with the timeline: Main.main(this).
    std::vector<uint8_t> GenerateMainCall(const As2ClassInfo& mainClass);
    // The init action that defines the class on _global.
    std::vector<uint8_t> GenerateClass(const As2ClassInfo& info);

private:
    struct Loop {
        int breakLabel;
        int continueLabel; // -1 for a switch
        bool isForIn;
    };

    // One function being generated (or the top level of a block, function == null).
    struct FunctionState {
        FunctionState* parent = nullptr;
        const As2Function* function = nullptr;
        bool isV2 = false;
        bool inClass = false;
        bool isStatic = false;
        bool isConstructor = false;
        std::set<std::string> locals;
        std::map<std::string, uint8_t> registers;
        uint8_t thisRegister = 0;
        uint8_t argumentsRegister = 0;
        uint8_t superRegister = 0;
        uint8_t rootRegister = 0;
        uint8_t parentRegister = 0;
        uint8_t globalRegister = 0;
        int nextRegister = 1;
        std::vector<uint8_t> freeTemps;
        std::vector<uint8_t> usedTemps; // outside DefineFunction2 only the shared registers 0 and 3
        std::vector<Loop> loops;
        int forInDepth = 0;
        std::set<std::string> topLevelNames; // functions and variables a frame script declares
    };

    struct Binding {
        enum class Kind { Register, Local, Variable, ThisMember, StaticMember, Class } kind = Kind::Variable;
        uint8_t reg = 0;
        const As2ClassInfo* owner = nullptr; // StaticMember: declaring class; Class: the class
    };

    // An assignable place: the object and key of a member, a register or a named variable.
    struct Target {
        enum class Kind { Register, Local, Variable, Member, Property } kind = Kind::Variable;
        uint8_t reg = 0;               // Register: its number; Property: the property index
        std::string name;              // variable name, or the constant member key
        const As2Expr* object = nullptr;
        const As2Expr* key = nullptr;  // Member with a computed key
        bool objectIsThis = false;
        const As2ClassInfo* objectClass = nullptr;
    };

    // Blocks and functions (As2CodeGenerator.cpp).
    void BeginBlock(const As2ClassInfo* classInfo, const As2File* file);
    std::vector<uint8_t> FinishBlock();
    // Adds the function record and its body. `isMember`: a method or constructor of m_class.
    void GenerateFunction(const As2Function& function, const std::string& recordName, bool isMember,
                          const As2ClassInfo* constructorOf = nullptr);
    void GenerateConstructorPrologue(const As2ClassInfo& info, const As2Function& function);
    void GenerateBody(const As2StmtList& body);
    // A named function declaration: on the timeline at the top level, else in its local binding.
    void GenerateFunctionDeclaration(const As2Function& function, const As2Position& position);
    Binding Resolve(const std::string& name, const As2Position& position);
    uint8_t AllocTemp(const As2Position& position);
    void FreeTemp(uint8_t reg);
    void UseClass(const As2ClassInfo* info);
    [[noreturn]] void Fail(const As2Position& position, const std::string& message) const;

    // Statements (As2CodeGeneratorStatements.cpp).
    void GenerateStatement(const As2Stmt& stmt);
    void GenerateVar(const As2Stmt& stmt);
    void GenerateIf(const As2Stmt& stmt);
    void GenerateLoop(const As2Stmt& stmt);
    void GenerateForIn(const As2Stmt& stmt);
    void GenerateSwitch(const As2Stmt& stmt);
    void GenerateJump(const As2Stmt& stmt);
    void GenerateReturn(const As2Stmt& stmt);
    void GenerateTry(const As2Stmt& stmt);
    void GenerateInlineActions(const As2Stmt& stmt);
    void GenerateDrain();
    void BranchIfFalse(const As2Expr& condition, int label);

    // Expressions (As2CodeGeneratorExpressions.cpp).
    void GenerateExpr(const As2Expr& expr, bool keep = true);
    void GenerateIdentifier(const As2Expr& expr);
    void GenerateMember(const As2Expr& expr);
    bool GenerateClassChain(const As2Expr& expr);
    void GenerateUnary(const As2Expr& expr, bool keep);
    void GenerateBinary(const As2Expr& expr);
    void GenerateBinaryOperator(const std::string& op, const As2Position& position);
    void GenerateLogical(const As2Expr& expr, bool keep);
    void GenerateConditional(const As2Expr& expr, bool keep);
    void GenerateAssign(const As2Expr& expr, bool keep);
    void GenerateUpdate(const As2Expr& expr, bool keep);
    Target MakeTarget(const As2Expr& expr);
    void PushTargetObject(const Target& target);
    void StoreNamed(const Target& target, bool keep); // value on the stack
    void LoadProperty(uint8_t index);
    void StoreProperty(uint8_t index, bool keep);     // value on the stack
    void GenerateThis(const As2Position& position);
    void GenerateSuper(const As2Position& position);
    void GenerateClassRef(const As2ClassInfo& info);
    // Type(value): the value when it is an instance of the class, else null.
    void GenerateCast(const As2ClassInfo& info, const As2Expr& value, bool keep);
    void GenerateDottedPath(const std::string& path); // GetVariable of the first name, GetMember of the rest
    const As2ClassInfo* ClassOfChain(const As2Expr& expr);
    void GenerateFunctionLiteral(const As2Function& function);
    void GenerateArray(const As2Expr& expr);
    void GenerateObject(const As2Expr& expr);

    // Calls (As2CodeGeneratorCalls.cpp).
    void GenerateCall(const As2Expr& expr, bool keep);
    void GenerateNew(const As2Expr& expr);
    void PushArguments(const std::vector<As2ExprPtr>& args);
    bool GenerateGlobalFunction(const As2Expr& call, bool keep);
    void GenerateFrameGoto(const As2Expr& call, bool play);
    void GenerateUrlAction(const As2Expr& call, const std::string& name);
    void PushLevelTarget(const As2Expr& level);
    void GenerateStartDrag(const As2Expr& call);
    void GeneratePropertyAction(const As2Expr& call, bool set);

    // Classes (As2CodeGeneratorClasses.cpp).
    void GeneratePackageObjects(const As2ClassInfo& info);
    void GenerateMembers(const As2ClassInfo& info);
    void GenerateAccessors(const As2ClassInfo& info, bool isStatic);
    void GenerateClassInterfaces(const As2ClassInfo& info);

    bool UsesV2() const { return m_swfVersion >= 7; }

    As2ClassLoader& m_loader;
    int m_swfVersion;
    std::unique_ptr<As2ActionList> m_list;
    FunctionState* m_state = nullptr;
    const As2ClassInfo* m_class = nullptr; // class whose code is generated, if any
    const As2File* m_file = nullptr;       // file whose imports resolve names
    std::string m_package;
};

} // namespace kvtools
