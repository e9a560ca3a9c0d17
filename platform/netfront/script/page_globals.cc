// What a page script sees: window (the global object), alert, confirm, prompt, open, document
// (title, write, writeln, getElementById, location), location (href), element objects whose
// properties the page keeps, and the checkpoints. Also the running of one job.
//
// Every native here runs on the script's coroutine: see script_state.h for what that forbids.
#include <setjmp.h>
#include <stdint.h>
#include <stdio.h>

#include "platform/netfront/script/checkpoints.h"
#include "platform/netfront/script/script_state.h"

// mujs's js_try, for C++ (where js_savetry's void* needs its type).
#define NFKIT_JS_TRY(J) setjmp(*static_cast<jmp_buf*>(js_savetry(J)))

namespace nfkit::script {
namespace {

// Registry keys.
constexpr char kOriginalFunction[] = "nf:Function";
constexpr char kLocation[] = "nf:location";
constexpr char kElementPrototype[] = "nf:Element";
constexpr char kElementTag[] = "Element";
// mujs refuses longer strings itself.
constexpr size_t kMaxText = (1u << 28) - 1;

ScriptState& Self(js_State* J) { return *static_cast<ScriptState*>(js_getcontext(J)); }

void PushText(js_State* J, const std::string& text) {
  if (text.size() > kMaxText) js_rangeerror(J, "text too long");
  js_pushlstring(J, text.data(), static_cast<int>(text.size()));
}

// An argument as text, an absent or undefined one as the empty text.
const char* TextArg(js_State* J, int index) {
  return js_isundefined(J, index) ? "" : js_tostring(J, index);
}

void HostFailed(js_State* J) { js_error(J, "%s", kNoMemoryMessage); }

bool Append(std::string& to, const char* text) noexcept {
  try {
    to.append(text);
    return true;
  } catch (...) {
    return false;
  }
}

// ---------------------------------------------------------------- dialogs

void Alert(js_State* J) {
  ScriptState& self = Self(J);
  const char* message = TextArg(J, 1);
  if (self.stopping()) js_error(J, "%s", kStoppedMessage);
  self.AskDialog(DialogKind::Alert, message, "");
  js_pushundefined(J);
}

void Confirm(js_State* J) {
  ScriptState& self = Self(J);
  const char* message = TextArg(J, 1);
  if (self.stopping()) js_error(J, "%s", kStoppedMessage);
  const bool asked = self.AskDialog(DialogKind::Confirm, message, "");
  js_pushboolean(J, asked && self.answerTrue);
}

void Prompt(js_State* J) {
  ScriptState& self = Self(J);
  const char* message = TextArg(J, 1);
  const char* defaultText = TextArg(J, 2);
  if (self.stopping()) js_error(J, "%s", kStoppedMessage);
  if (!self.AskDialog(DialogKind::Prompt, message, defaultText) || self.answerNull) {
    js_pushnull(J);
  } else {
    PushText(J, self.answerText);
  }
}

// ---------------------------------------------------------------- document, location, window

// A text the host gives: `get(host)`.
template <class Get>
void PushFromHost(js_State* J, Get get) {
  ScriptState& self = Self(J);
  if (!self.OnKitStack([&self, &get] { self.text = get(*self.host()); })) HostFailed(J);
  PushText(J, self.text);
}

// The first argument as text to the host: `tell(host, text)`.
template <class Tell>
void TellHost(js_State* J, Tell tell) {
  ScriptState& self = Self(J);
  const char* text = js_tostring(J, 1);
  if (!self.OnKitStack([&self, &tell, text] { tell(*self.host(), text); })) HostFailed(J);
  js_pushundefined(J);
}

void TitleGet(js_State* J) {
  PushFromHost(J, [](ScriptHost& host) { return host.Title(); });
}
void TitleSet(js_State* J) {
  TellHost(J, [](ScriptHost& host, const char* title) { host.SetTitle(title); });
}

void Write(js_State* J, bool newline) {
  ScriptState& self = Self(J);
  self.text.clear();
  const int count = js_gettop(J) - 1;
  for (int i = 1; i <= count; ++i) {
    const char* piece = js_tostring(J, i);
    if (!Append(self.text, piece)) HostFailed(J);
  }
  if (newline && !Append(self.text, "\n")) HostFailed(J);
  if (!self.OnKitStack([&self] { self.host()->WriteDocument(self.text); })) HostFailed(J);
  js_pushundefined(J);
}
void DocumentWrite(js_State* J) { Write(J, false); }
void DocumentWriteln(js_State* J) { Write(J, true); }

void LocationGet(js_State* J) {
  PushFromHost(J, [](ScriptHost& host) { return host.Location(); });
}
void Navigate(js_State* J) {
  TellHost(J, [](ScriptHost& host, const char* url) { host.Navigate(url); });
}

void LocationObject(js_State* J) { js_getregistry(J, kLocation); }

void Open(js_State* J) {
  ScriptState& self = Self(J);
  const char* url = TextArg(J, 1);
  const char* name = TextArg(J, 2);
  if (!self.OnKitStack([&self, url, name] { self.host()->OpenWindow(url, name); })) HostFailed(J);
  js_pushnull(J);
}

// ---------------------------------------------------------------- elements

ElementId IdOf(void* data) { return static_cast<ElementId>(reinterpret_cast<intptr_t>(data)); }

// Property reads of an element ask the page first.
int ElementHas(js_State* J, void* data, const char* name) {
  ScriptState& self = Self(J);
  const ElementId element = IdOf(data);
  bool found = false;
  if (!self.OnKitStack([&] { found = self.host()->ElementProperty(element, name, &self.text); })) {
    HostFailed(J);
  }
  if (!found) return 0;
  PushText(J, self.text);
  return 1;
}

// The value is on top of the stack.
int ElementPut(js_State* J, void* data, const char* name) {
  ScriptState& self = Self(J);
  const ElementId element = IdOf(data);
  js_copy(J, -1);  // converted to text without changing the value the script assigned
  const char* value = js_tostring(J, -1);
  bool kept = false;
  if (!self.OnKitStack(
          [&] { kept = self.host()->SetElementProperty(element, name, value); })) {
    HostFailed(J);
  }
  js_pop(J, 1);
  return kept ? 1 : 0;
}

// The one object of an element, made at its first use.
void PushElement(js_State* J, ElementId element) {
  char key[32];
  snprintf(key, sizeof key, "nf:element:%d", static_cast<int>(element));
  js_getregistry(J, key);
  if (!js_isundefined(J, -1)) return;
  js_pop(J, 1);
  js_getregistry(J, kElementPrototype);
  js_newuserdatax(J, kElementTag, reinterpret_cast<void*>(static_cast<intptr_t>(element)),
                  &ElementHas, &ElementPut, nullptr, nullptr);
  js_copy(J, -1);
  js_setregistry(J, key);
}

void GetElementById(js_State* J) {
  ScriptState& self = Self(J);
  const char* id = js_tostring(J, 1);
  ElementId element = 0;
  if (!self.OnKitStack([&] { element = self.host()->FindElement(id); })) HostFailed(J);
  if (element == 0) js_pushnull(J);
  else PushElement(J, element);
}

// ---------------------------------------------------------------- checkpoints and code

void StepCheckpoint(js_State* J) {
  if (!Self(J).Step()) js_error(J, "%s", kStoppedMessage);
  js_pushboolean(J, 1);
}

// The same checkpoint for the loops inside mujs's built-ins (the regular-expression matcher, the
// array, string and JSON methods), which the text's checkpoints never see: one step for each
// unit of their work, so that a runaway match stops as a runaway loop does.
void BuiltinCheckpoint(js_State* J) {
  if (!Self(J).Step()) js_error(J, "%s", kStoppedMessage);
}

// Pushes the text at `index` with its checkpoints.
void PushCheckpointed(js_State* J, int index) {
  ScriptState& self = Self(J);
  if (!self.Checkpoint(js_tostring(J, index))) HostFailed(J);
  PushText(J, self.text);
}

// The argument of a direct eval: its text with checkpoints; anything else as it is.
void CodeCheckpoint(js_State* J) {
  if (js_isstring(J, 1)) PushCheckpointed(J, 1);
  else js_copy(J, 1);
}

// Function(a, b, body) and new Function(...): the body gets its checkpoints.
void FunctionConstructor(js_State* J) {
  const int count = js_gettop(J) - 1;
  js_getregistry(J, kOriginalFunction);
  js_pushundefined(J);
  for (int i = 1; i < count; ++i) js_copy(J, i);
  if (count > 0) PushCheckpointed(J, count);
  js_call(J, count);
}

// Array.prototype's methods walk every index below a length, holes included, inside mujs where
// no checkpoint is passed: over a length of 4e9 one runs for minutes without allocating. Each is
// reached through this guard, which refuses a walk longer than any array the heap could hold
// the values of.
constexpr double kLongestWalk = 1 << 24;
struct ArrayMethod {
  const char* name;
  const char* key;  // where the registry keeps mujs's own
};
constexpr ArrayMethod kArrayMethods[] = {
    {"toString", "nf:Array.toString"}, {"toLocaleString", "nf:Array.toLocaleString"},
    {"concat", "nf:Array.concat"},     {"join", "nf:Array.join"},
    {"pop", "nf:Array.pop"},           {"push", "nf:Array.push"},
    {"reverse", "nf:Array.reverse"},   {"shift", "nf:Array.shift"},
    {"slice", "nf:Array.slice"},       {"sort", "nf:Array.sort"},
    {"splice", "nf:Array.splice"},     {"unshift", "nf:Array.unshift"},
    {"indexOf", "nf:Array.indexOf"},   {"lastIndexOf", "nf:Array.lastIndexOf"},
    {"every", "nf:Array.every"},       {"some", "nf:Array.some"},
    {"forEach", "nf:Array.forEach"},   {"map", "nf:Array.map"},
    {"filter", "nf:Array.filter"},     {"reduce", "nf:Array.reduce"},
    {"reduceRight", "nf:Array.reduceRight"}};

void RefuseLongWalk(js_State* J, int index) {
  if (!js_isobject(J, index)) return;
  js_getproperty(J, index, "length");
  const double length = js_tonumber(J, -1);
  js_pop(J, 1);
  if (length > kLongestWalk) js_rangeerror(J, "array too long: %.0f", length);
}

void GuardedArrayMethod(js_State* J) {
  const auto* key = static_cast<const char*>(js_currentfunctiondata(J));
  const int count = js_gettop(J) - 1;
  RefuseLongWalk(J, 0);
  for (int i = 1; i <= count; ++i) {
    if (js_isarray(J, i)) RefuseLongWalk(J, i);  // what concat spreads
  }
  js_getregistry(J, key);
  js_copy(J, 0);
  for (int i = 1; i <= count; ++i) js_copy(J, i);
  js_call(J, count);
}

void GuardArrayMethods(js_State* J) {
  js_getglobal(J, "Array");
  js_getproperty(J, -1, "prototype");
  for (const ArrayMethod& method : kArrayMethods) {
    js_getproperty(J, -1, method.name);
    js_setregistry(J, method.key);
    // The key is static text: mujs keeps the pointer as the guard's data.
    js_newcfunctionx(J, &GuardedArrayMethod, method.name, 1, const_cast<char*>(method.key),
                     nullptr);
    js_defproperty(J, -2, method.name, JS_DONTENUM);
  }
  js_pop(J, 2);
}

// ---------------------------------------------------------------- definitions

void DefineFunction(js_State* J, int object, const char* name, js_CFunction function,
                    int length) {
  js_newcfunction(J, function, name, length);
  js_defproperty(J, object < 0 ? object - 1 : object, name, JS_DONTENUM);
}

void DefineAccessor(js_State* J, const char* name, js_CFunction get, js_CFunction set) {
  js_newcfunction(J, get, name, 0);
  js_newcfunction(J, set, name, 1);
  js_defaccessor(J, -3, name, JS_DONTENUM | JS_DONTCONF);
}

void DefineEverything(js_State* J) {
  js_pushglobal(J);
  js_pushglobal(J);
  js_defproperty(J, -2, "window", JS_READONLY | JS_DONTENUM | JS_DONTCONF);
  DefineFunction(J, -1, "alert", &Alert, 1);
  DefineFunction(J, -1, "confirm", &Confirm, 1);
  DefineFunction(J, -1, "prompt", &Prompt, 2);
  DefineFunction(J, -1, "open", &Open, 2);
  DefineAccessor(J, "location", &LocationObject, &Navigate);
  js_pop(J, 1);

  js_newobject(J);
  DefineAccessor(J, "href", &LocationGet, &Navigate);
  DefineFunction(J, -1, "toString", &LocationGet, 0);
  js_setregistry(J, kLocation);

  js_newobject(J);
  DefineAccessor(J, "title", &TitleGet, &TitleSet);
  DefineAccessor(J, "location", &LocationObject, &Navigate);
  DefineFunction(J, -1, "write", &DocumentWrite, 1);
  DefineFunction(J, -1, "writeln", &DocumentWriteln, 1);
  DefineFunction(J, -1, "getElementById", &GetElementById, 1);
  js_defglobal(J, "document", JS_READONLY | JS_DONTENUM | JS_DONTCONF);

  js_newobject(J);
  js_setregistry(J, kElementPrototype);

  // Code made at run time gets its checkpoints too. (mujs has no eval function, only the direct
  // call, which the checkpoint writer handles.)
  js_getglobal(J, "Function");
  js_copy(J, -1);
  js_setregistry(J, kOriginalFunction);
  js_getproperty(J, -1, "prototype");
  js_remove(J, -2);
  // Sets Function.prototype.constructor to the new constructor as well.
  js_newcconstructor(J, &FunctionConstructor, &FunctionConstructor, "Function", 1);
  js_setglobal(J, "Function");

  GuardArrayMethods(J);

  js_getglobal(J, "Number");
  js_getproperty(J, -1, "prototype");
  js_newcfunction(J, &StepCheckpoint, kStepCheckpoint, 0);
  js_defproperty(J, -2, kStepCheckpoint, JS_READONLY | JS_DONTENUM | JS_DONTCONF);
  js_newcfunction(J, &CodeCheckpoint, kCodeCheckpoint, 1);
  js_defproperty(J, -2, kCodeCheckpoint, JS_READONLY | JS_DONTENUM | JS_DONTCONF);
  js_pop(J, 2);

  // Last: the checkpoint may yield, which only a job on the script's coroutine can do.
  js_setbudget(J, &BuiltinCheckpoint);
}

// The job's outcome from the value its code left on the stack.
void KeepResult(ScriptState& self, js_State* J) {
  Job& job = self.job();
  if (job.kind == Job::Kind::Handler) {
    job.result.cancelDefault = js_isboolean(J, -1) && !js_toboolean(J, -1);
  } else if (job.kind == Job::Kind::Address && js_isstring(J, -1)) {
    job.result.replacesPage = true;
    if (!Append(job.result.pageHtml, js_tostring(J, -1))) {
      job.result.replacesPage = false;
      job.result.outcome = JobOutcome::Failed;
      job.result.error = kNoMemoryMessage;
    }
  }
}

void KeepError(ScriptState& self, js_State* J) {
  JobResult& result = self.job().result;
  result.outcome = JobOutcome::Failed;
  if (!Append(result.error, js_trystring(J, -1, "Error"))) result.error.clear();
}

}  // namespace

bool DefineGlobals(js_State* J) {
  if (NFKIT_JS_TRY(J)) {
    js_pop(J, 1);
    return false;
  }
  DefineEverything(J);
  js_endtry(J);
  return true;
}

void RunJob(ScriptState& self, js_State* J) {
  Job& job = self.job();
  if (NFKIT_JS_TRY(J)) {
    KeepError(self, J);
    js_pop(J, 1);
    return;
  }
  if (job.kind == Job::Kind::Handler) {
    // Function("event", body), called with the element as this.
    js_getregistry(J, kOriginalFunction);
    js_pushundefined(J);
    js_pushliteral(J, "event");
    js_pushstring(J, job.code.c_str());
    js_call(J, 2);
    if (job.element != 0) PushElement(J, job.element);
    else js_pushundefined(J);
    js_pushundefined(J);
    js_call(J, 1);
  } else {
    js_loadstring(J, job.name.c_str(), job.code.c_str());
    js_pushundefined(J);
    js_call(J, 0);
  }
  KeepResult(self, J);
  js_pop(J, 1);
  js_endtry(J);
}

}  // namespace nfkit::script
