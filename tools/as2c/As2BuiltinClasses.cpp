// Table of the player's built-in classes; members matter for classes that extend them.
#include "tools/as2c/As2BuiltinClasses.h"

namespace kvtools {
namespace {

constexpr std::string_view kObjectMembers =
    "addProperty,hasOwnProperty,isPropertyEnumerable,isPrototypeOf,registerClass,toString,unwatch,valueOf,watch,"
    "constructor,__proto__,__constructor__,__resolve";

constexpr std::string_view kMovieClipMembers =
    "_alpha,_currentframe,_droptarget,_focusrect,_framesloaded,_height,_highquality,_lockroot,_name,_parent,"
    "_quality,_rotation,_soundbuftime,_target,_totalframes,_url,_visible,_width,_x,_xmouse,_xscale,_y,_ymouse,"
    "_yscale,blendMode,cacheAsBitmap,enabled,filters,focusEnabled,forceSmoothing,hitArea,menu,opaqueBackground,"
    "scale9Grid,scrollRect,tabChildren,tabEnabled,tabIndex,trackAsMenu,transform,useHandCursor,"
    "attachAudio,attachBitmap,attachMovie,beginBitmapFill,beginFill,beginGradientFill,clear,createEmptyMovieClip,"
    "createTextField,curveTo,duplicateMovieClip,endFill,getBounds,getBytesLoaded,getBytesTotal,getDepth,"
    "getInstanceAtDepth,getNextHighestDepth,getRect,getSWFVersion,getTextSnapshot,getURL,globalToLocal,"
    "gotoAndPlay,gotoAndStop,hitTest,lineGradientStyle,lineStyle,lineTo,loadMovie,loadVariables,localToGlobal,"
    "moveTo,nextFrame,play,prevFrame,removeMovieClip,setMask,startDrag,stop,stopDrag,swapDepths,unloadMovie,"
    "onData,onDragOut,onDragOver,onEnterFrame,onKeyDown,onKeyUp,onKillFocus,onLoad,onMouseDown,onMouseMove,"
    "onMouseUp,onPress,onRelease,onReleaseOutside,onRollOut,onRollOver,onSetFocus,onUnload";

constexpr std::string_view kButtonMembers =
    "_alpha,_focusrect,_height,_highquality,_name,_parent,_quality,_rotation,_soundbuftime,_target,_url,"
    "_visible,_width,_x,_xmouse,_xscale,_y,_ymouse,_yscale,blendMode,cacheAsBitmap,enabled,filters,menu,"
    "scale9Grid,tabEnabled,tabIndex,trackAsMenu,useHandCursor,getDepth,onDragOut,onDragOver,onKeyDown,"
    "onKeyUp,onKillFocus,onPress,onRelease,onReleaseOutside,onRollOut,onRollOver,onSetFocus";

constexpr std::string_view kTextFieldMembers =
    "_alpha,_height,_highquality,_name,_parent,_quality,_rotation,_soundbuftime,_target,_url,_visible,_width,"
    "_x,_xmouse,_xscale,_y,_ymouse,_yscale,antiAliasType,autoSize,background,backgroundColor,border,"
    "borderColor,bottomScroll,condenseWhite,embedFonts,filters,gridFitType,hscroll,html,htmlText,length,"
    "maxChars,maxhscroll,maxscroll,menu,mouseWheelEnabled,multiline,password,restrict,scroll,selectable,"
    "sharpness,styleSheet,tabEnabled,tabIndex,text,textColor,textHeight,textWidth,thickness,type,variable,"
    "wordWrap,addListener,getDepth,getFontList,getNewTextFormat,getTextFormat,removeListener,"
    "removeTextField,replaceSel,replaceText,setNewTextFormat,setTextFormat,onChanged,onKillFocus,onScroller,"
    "onSetFocus";

constexpr std::string_view kSoundMembers =
    "duration,id3,position,attachSound,getBytesLoaded,getBytesTotal,getPan,getTransform,getVolume,loadSound,"
    "setPan,setTransform,setVolume,start,stop,onID3,onLoad,onSoundComplete";

constexpr std::string_view kArrayMembers =
    "length,concat,join,pop,push,reverse,shift,slice,sort,sortOn,splice,unshift";

constexpr std::string_view kXmlNodeMembers =
    "attributes,childNodes,firstChild,lastChild,localName,namespaceURI,nextSibling,nodeName,nodeType,"
    "nodeValue,parentNode,prefix,previousSibling,appendChild,cloneNode,getNamespaceForPrefix,"
    "getPrefixForNamespace,hasChildNodes,insertBefore,removeNode";

constexpr std::string_view kLoadVarsMembers =
    "contentType,loaded,addRequestHeader,decode,getBytesLoaded,getBytesTotal,load,send,sendAndLoad,onData,"
    "onHTTPStatus,onLoad";

constexpr As2BuiltinClass kBuiltinClasses[] = {
    {"Object", "", kObjectMembers},
    {"Function", "Object", "apply,call"},
    {"MovieClip", "Object", kMovieClipMembers},
    {"Button", "Object", kButtonMembers},
    {"TextField", "Object", kTextFieldMembers},
    {"Sound", "Object", kSoundMembers},
    {"Array", "Object", kArrayMembers},
    {"String", "Object", "length,charAt,charCodeAt,concat,indexOf,lastIndexOf,slice,split,substr,substring,"
                         "toLowerCase,toUpperCase"},
    {"Number", "Object", ""},
    {"Boolean", "Object", ""},
    {"Date", "Object", "getDate,getDay,getFullYear,getHours,getMilliseconds,getMinutes,getMonth,getSeconds,"
                       "getTime,getTimezoneOffset,getUTCDate,getUTCDay,getUTCFullYear,getUTCHours,"
                       "getUTCMilliseconds,getUTCMinutes,getUTCMonth,getUTCSeconds,getYear,setDate,setFullYear,"
                       "setHours,setMilliseconds,setMinutes,setMonth,setSeconds,setTime,setUTCDate,"
                       "setUTCFullYear,setUTCHours,setUTCMilliseconds,setUTCMinutes,setUTCMonth,setUTCSeconds,"
                       "setYear"},
    {"Error", "Object", "message,name"},
    {"Color", "Object", "getRGB,getTransform,setRGB,setTransform"},
    {"TextFormat", "Object", "align,blockIndent,bold,bullet,color,font,indent,italic,kerning,leading,leftMargin,"
                             "letterSpacing,rightMargin,size,tabStops,target,underline,url,getTextExtent"},
    {"XMLNode", "Object", kXmlNodeMembers},
    {"XML", "XMLNode", "contentType,docTypeDecl,idMap,ignoreWhite,loaded,status,xmlDecl,addRequestHeader,"
                       "createElement,createTextNode,getBytesLoaded,getBytesTotal,load,parseXML,send,sendAndLoad,"
                       "onData,onHTTPStatus,onLoad"},
    {"LoadVars", "Object", kLoadVarsMembers},
    {"LocalConnection", "Object", "allowDomain,allowInsecureDomain,close,connect,domain,send,onStatus"},
    {"MovieClipLoader", "Object", "addListener,getProgress,loadClip,removeListener,unloadClip"},
    {"SharedObject", "Object", "data,clear,close,flush,getSize,onStatus,onSync"},
    {"ContextMenu", "Object", "builtInItems,customItems,copy,hideBuiltInItems,onSelect"},
    {"ContextMenuItem", "Object", "caption,enabled,separatorBefore,visible,copy,onSelect"},
    {"Video", "Object", "_alpha,_height,_name,_parent,_rotation,_visible,_width,_x,_xscale,_y,_yscale,"
                        "deblocking,height,smoothing,width,attachVideo,clear"},
    {"NetConnection", "Object", "connect"},
    {"NetStream", "Object", "bufferLength,bufferTime,bytesLoaded,bytesTotal,currentFps,time,close,pause,play,"
                            "seek,setBufferTime,onStatus"},
    {"Math", "Object", ""},
    {"Key", "Object", ""},
    {"Mouse", "Object", ""},
    {"Stage", "Object", ""},
    {"System", "Object", ""},
    {"Selection", "Object", ""},
    {"AsBroadcaster", "Object", ""},
    {"Camera", "Object", ""},
    {"Microphone", "Object", ""},
    {"PrintJob", "Object", "addPage,send,start"},
    {"TextSnapshot", "Object", ""},
    {"Void", "", ""},
};

} // namespace

const As2BuiltinClass* As2FindBuiltinClass(std::string_view name)
{
    for (const As2BuiltinClass& builtin : kBuiltinClasses) {
        if (builtin.name == name)
            return &builtin;
    }
    return nullptr;
}

bool As2MemberListHas(std::string_view members, std::string_view name)
{
    size_t start = 0;
    while (start <= members.size()) {
        size_t end = members.find(',', start);
        if (end == std::string_view::npos)
            end = members.size();
        if (members.substr(start, end - start) == name)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace kvtools
