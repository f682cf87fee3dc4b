// The compiler as a library: a script or a main class in, the action blocks of a movie out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvtools {

struct As2CompileOptions {
    int swfVersion = 8;
    std::vector<std::string> classPath; // folders searched for a.b.C as a/b/C.as, in order
};

// The init action of one class, to be placed in an exported sprite "__Packages.<fullName>".
struct As2ClassBlock {
    std::string fullName;
    std::vector<uint8_t> actions;
    std::string superName; // the superclass when it is one of the blocks too, else empty
};

struct As2CompiledScript {
    std::vector<uint8_t> frameActions;  // DoAction body of frame 1
    std::vector<As2ClassBlock> classes; // in the order their init actions must run
};

class As2Compiler {
public:
    explicit As2Compiler(As2CompileOptions options);

    // Compiles a main file: its statements become the frame script, or, when it holds a class,
    // the frame script calls that class's static main(this). The file's folder is searched for
    // classes after the class path. False with "file:line:col: error: ..." in `error`.
    bool CompileFile(const std::string& path, As2CompiledScript& out, std::string& error) const;

    // The same for a source held in memory; `name` is used in messages and for #include.
    bool CompileSource(const std::string& name, const std::string& source, As2CompiledScript& out,
                       std::string& error) const;

    // The init actions of the named classes (full names) and of every class they use.
    bool CompileClasses(const std::vector<std::string>& classNames, std::vector<As2ClassBlock>& out,
                        std::string& error) const;

private:
    As2CompileOptions m_options;
};

} // namespace kvtools
