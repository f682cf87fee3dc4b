// Built-in methods by table number and index: each table lists a class's methods by name in the
// order the player numbers them.
#include "script/builtins/KVActionNativeTable.h"

#include <string_view>

#include "script/interpreter/KVRenderActionContext.h"

namespace {

struct NativeRange {
    int32_t table;
    int32_t first;
    std::span<const KVActionMethodEntry> (*entries)();
    std::u16string_view names;
};

constexpr NativeRange kRanges[] = {
    {100, 0, GlobalMethodEntries, u"escape,unescape,parseInt,parseFloat"},
    {101, 0, ObjectMethodEntries,
     u"watch,unwatch,addProperty,valueOf,toString,hasOwnProperty,isPrototypeOf,isPropertyEnumerable"},
    {101, 8, ObjectStaticMethodEntries, u"registerClass"},
    {252, 1, ArrayMethodEntries, u"push,pop,concat,shift,unshift,slice,join,splice,toString,sort,reverse,sortOn"},
    {103, 0, DateMethodEntries,
     u"getFullYear,getYear,getMonth,getDate,getDay,getHours,getMinutes,getSeconds,getMilliseconds,"
     u"setFullYear,setMonth,setDate,setHours,setMinutes,setSeconds,setMilliseconds,getTime,setTime,"
     u"getTimezoneOffset,toString,setYear"},
    {103, 128, DateMethodEntries,
     u"getUTCFullYear,getUTCYear,getUTCMonth,getUTCDate,getUTCDay,getUTCHours,getUTCMinutes,getUTCSeconds,"
     u"getUTCMilliseconds,setUTCFullYear,setUTCMonth,setUTCDate,setUTCHours,setUTCMinutes,setUTCSeconds,"
     u"setUTCMilliseconds"},
    {200, 0, MathMethodEntries,
     u"abs,min,max,sin,cos,atan2,tan,exp,log,sqrt,round,random,floor,ceil,atan,asin,acos,pow"},
};

// An index a table leaves unused: the call drops its arguments and answers undefined.
void UnusedNative(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
}

// The name at a position of a comma-separated list, empty past its end.
std::u16string_view NameAt(std::u16string_view names, int32_t position)
{
    for (; position > 0; --position) {
        const size_t comma = names.find(u',');
        if (comma == std::u16string_view::npos)
            return {};
        names.remove_prefix(comma + 1);
    }
    return names.substr(0, names.find(u','));
}

} // namespace

KVActionNative FindNativeById(int32_t table, int32_t index)
{
    bool known = false;
    for (const NativeRange& range : kRanges) {
        if (range.table != table)
            continue;
        known = true;
        if (index < range.first)
            continue;
        const std::u16string_view name = NameAt(range.names, index - range.first);
        if (name.empty())
            continue;
        for (const KVActionMethodEntry& entry : range.entries())
            if (name == entry.name)
                return entry.native;
    }
    return known ? UnusedNative : nullptr;
}
