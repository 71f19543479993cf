/*
 * Turns the XML text of a state-machine graph or of the globals file into plain Graph or DataItem
 * data, checking it against declared variables and registered operations on the way. Static Load
 * finds and reads the resource, runs Parse with the engine's globals and operation registry, and
 * logs what went wrong. Parse and ParseGlobals each build a Parser on the stack, which appends
 * problems to the loader's errors_ and mostly keeps going, so one run reports many mistakes. A
 * single recorded error is enough to withhold the result. A graph is read in two passes, variables
 * and state ids first, then actions and transitions, because those refer to names that may appear
 * later in the text.
 */
#include "engine/fsm/GraphLoader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <initializer_list>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/fsm/GlobalVariables.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"

namespace engine {

std::string GraphError::ToString() const { return fmt::format("{}:{}: {}", file, line, message); }

namespace {

// Compared as text, not as a number, so version="1.0" is refused although it is numerically equal.
constexpr std::string_view kVersionText = "1";

// pugixml reports byte offsets; authors want lines.
class LineIndex {
public:
    // Records the offset at which each line begins, in ascending order, which the binary search in
    // LineOf depends on. The text "ab\ncd" gives 0 and 3.
    explicit LineIndex(std::string_view text) {
        starts_.push_back(0);
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') starts_.push_back(i + 1);
    }
    int LineOf(std::ptrdiff_t offset) const {
        // pugixml reports a negative offset when a node has no known position; without this test
        // the cast to size_t would turn it into a huge offset and blame the last line.
        if (offset < 0) return 0;
        auto it = std::upper_bound(starts_.begin(), starts_.end(), static_cast<std::size_t>(offset));
        return static_cast<int>(it - starts_.begin());
    }

private:
    std::vector<std::size_t> starts_;
};

// The cast matters: passing a negative char, such as a byte of a UTF-8 sequence, to the cctype
// functions is undefined behaviour.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Types that may be mixed in a comparison and that <add> accepts.
bool Numeric(ValueType t) { return t == ValueType::Int || t == ValueType::Float; }

}  // namespace

// Reads one text once: either ParseGraph or ParseGlobalsFile is called on a fresh object. Helpers
// that return an optional or a bool have already recorded the error when they fail, so callers
// only pass the failure on and must not report it again.
class GraphLoader::Parser {
public:
    // Keeps only a view of the text, so the caller's buffer has to outlive the parser.
    Parser(GraphLoader& owner, std::string_view text, std::string file)
        : owner_(owner), text_(text), file_(std::move(file)), lines_(text) {}

    // Fills doc_ and root_ and checks what both file kinds share: well-formed markup, the root
    // element and the version. After false nothing else may be read, since root_ may be unset or
    // belong to another format.
    bool Open(std::string_view rootName) {
        // Naming UTF-8 explicitly stops pugixml from guessing the encoding and converting the
        // text, so its offsets stay in step with the bytes that lines_ was built from.
        pugi::xml_parse_result r = doc_.load_buffer(text_.data(), text_.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!r) {
            Error(lines_.LineOf(r.offset), fmt::format("not well-formed XML: {}; fix the markup near this line", r.description()));
            return false;
        }
        root_ = doc_.document_element();
        if (std::string_view(root_.name()) != rootName) {
            Error(root_, fmt::format("the root element is <{}>; expected <{}>", root_.name(), rootName));
            return false;
        }
        // A missing version and a different one are told apart because they need different
        // corrections; a missing attribute converts to false.
        pugi::xml_attribute version = root_.attribute("version");
        if (!version) {
            Error(root_, fmt::format("<{}> has no version; add version=\"{}\"", rootName, kVersionText));
            return false;
        }
        if (std::string_view(version.value()) != kVersionText) {
            Error(root_, fmt::format("format version \"{}\" is not readable here; expected version=\"{}\" "
                                     "(see docs/graphs.md for the changes between versions)",
                                     version.value(), kVersionText));
            return false;
        }
        return true;
    }

    // Returns null if the document cannot be opened, if it has no states, or if anything at all
    // was recorded in errors_. Apart from the first two cases it runs to the end in order to
    // collect the remaining errors.
    std::shared_ptr<Graph> ParseGraph() {
        if (!Open("scxml")) return nullptr;
        auto graph = std::make_shared<Graph>();
        // FindLocal, VarType and the target lookup in ParseTransition go through this pointer, so
        // it must be set before the first element is parsed. It is only good while the local
        // shared_ptr holds the graph.
        graph_ = graph.get();
        graph->file = file_;
        CheckAttributes(root_, {"version", "initial", "name"});
        graph->name = root_.attribute("name").value();

        // Declarations and state ids first: actions and transitions may refer forward.
        for (pugi::xml_node n : Elements(root_)) {
            std::string_view name = n.name();
            if (name == "datamodel") {
                CheckAttributes(n, {});
                for (pugi::xml_node d : Elements(n)) {
                    if (std::string_view(d.name()) != "data") {
                        Error(d, fmt::format("<{}> inside <datamodel>; expected <data id=\"...\" type=\"...\">", d.name()));
                        continue;
                    }
                    if (auto item = ParseData(d)) {
                        // The first declaration wins and stays in data, so later references still
                        // resolve and do not add follow-up errors.
                        if (FindLocal(item->id)) Error(d, fmt::format("variable \"{}\" is declared twice; remove one", item->id));
                        else graph->data.push_back(std::move(*item));
                    }
                }
            } else if (name == "transition") {
                // parsed below, once every state id is known
            } else if (name == "state" || name == "final") {
                std::string id = n.attribute("id").value();
                if (id.empty()) {
                    Error(n, fmt::format("<{}> has no id; add id=\"SomeName\"", name));
                    // A state without an id still gets an entry, under a made-up id such as
                    // "#line12". The second pass pairs elements with entries by position, so
                    // skipping one here would shift all the states after it.
                    id = fmt::format("#line{}", Line(n));
                } else if (graph->StateIndex(id) >= 0) {
                    // Only reported: the duplicate is still added below, again to keep element and
                    // entry positions equal.
                    Error(n, fmt::format("state id \"{}\" is used twice; state ids must be unique", id));
                }
                State s;
                s.line = Line(n);
                s.id = id;
                s.final = name == "final";
                // Only the header of the state is stored now; its actions and transitions are
                // filled in by ParseState once all ids are known.
                graph->states.push_back(std::move(s));
            } else {
                Error(n, fmt::format("<{}> is not a graph element; expected <datamodel>, <state>, <final> or <transition> "
                                     "(nested and parallel states are not supported)",
                                     name));
            }
        }
        // Stops here because initial would have no state to point at and no transition target
        // could resolve.
        if (graph->states.empty()) {
            Error(root_, "the graph has no states; add at least one <state id=\"...\">");
            return nullptr;
        }
        // A missing or empty initial leaves Graph::initial at 0, the first state in the file.
        std::string_view initial = root_.attribute("initial").value();
        if (!initial.empty()) {
            graph->initial = graph->StateIndex(initial);
            if (graph->initial < 0) {
                Error(root_, fmt::format("initial state \"{}\" does not exist; use the id of one of the <state> elements", initial));
                // Puts the index back in range for the rest of the parse; the recorded error
                // already prevents the graph from being returned.
                graph->initial = 0;
            }
        }

        // Second pass. The index advances once per <state> or <final>, in the same order in which
        // the first pass pushed them, so both passes must accept exactly the same element names.
        std::size_t index = 0;
        for (pugi::xml_node n : Elements(root_)) {
            std::string_view name = n.name();
            // The vector no longer grows in this pass, so the reference handed to ParseState stays
            // valid.
            if (name == "state" || name == "final") ParseState(n, graph->states[index++]);
            if (name != "transition") continue;
            // These transitions follow the same rules as those inside a state, plus one: an event
            // is required, because an eventless one would be eligible in each state as soon as it
            // is entered.
            auto t = ParseTransition(n);
            if (t && t->event.empty()) Error(n, "a <transition> directly under <scxml> needs an event; add event=\"...\"");
            else if (t) graph->anyState.push_back(std::move(*t));
        }
        // Errors that did not stop parsing, such as an unknown attribute, count here as well.
        return owner_.errors_.empty() ? graph : nullptr;
    }

    // An empty list is a valid result for a file without declarations; nullopt means errors.
    // graph_ stays null on this path, so nothing called from here may look up local variables
    // through VarType or FindLocal.
    std::optional<std::vector<DataItem>> ParseGlobalsFile() {
        if (!Open("globals")) return std::nullopt;
        CheckAttributes(root_, {"version"});
        std::vector<DataItem> items;
        for (pugi::xml_node d : Elements(root_)) {
            if (std::string_view(d.name()) != "data") {
                Error(d, fmt::format("<{}> inside <globals>; expected <data id=\"...\" type=\"...\">", d.name()));
                continue;
            }
            if (auto item = ParseData(d)) {
                // Compares with the items accepted so far, so the first of two equal ids is kept
                // and the second is the one reported.
                bool twice = std::any_of(items.begin(), items.end(), [&](const DataItem& i) { return i.id == item->id; });
                if (twice) Error(d, fmt::format("global \"{}\" is declared twice; remove one", item->id));
                else items.push_back(std::move(*item));
            }
        }
        if (!owner_.errors_.empty()) return std::nullopt;
        return items;
    }

private:
    // Element children only: comments and text between elements are allowed and ignored.
    static std::vector<pugi::xml_node> Elements(pugi::xml_node parent) {
        // Copies node handles, not nodes; they stay usable as long as doc_ lives.
        std::vector<pugi::xml_node> out;
        for (pugi::xml_node n : parent.children())
            if (n.type() == pugi::node_element) out.push_back(n);
        return out;
    }

    // For an element pugixml gives the offset of its name, so the line is the one where the tag
    // opens, even if its attributes run over several lines.
    int Line(pugi::xml_node n) const { return lines_.LineOf(n.offset_debug()); }
    // Records the problem and returns; it neither throws nor stops the parse, so the caller
    // decides whether to go on.
    void Error(int line, std::string message) { owner_.errors_.push_back({file_, line, std::move(message)}); }
    void Error(pugi::xml_node n, std::string message) { Error(Line(n), std::move(message)); }

    // Reports each attribute outside the allowed list, which catches misspelled names that would
    // otherwise be silently ignored. It returns nothing because parsing can continue; the recorded
    // error still fails the load.
    void CheckAttributes(pugi::xml_node n, std::initializer_list<std::string_view> allowed) {
        for (pugi::xml_attribute a : n.attributes()) {
            std::string_view name = a.name();
            // Namespace declarations such as xmlns or xmlns:ed are let through on any element,
            // since XML editors and SCXML documents use them.
            if (name == "xmlns" || name.substr(0, 6) == "xmlns:") continue;
            if (std::find(allowed.begin(), allowed.end(), name) != allowed.end()) continue;
            std::string list;
            for (std::string_view s : allowed) list += (list.empty() ? "" : ", ") + std::string(s);
            Error(n, fmt::format("<{}> has an unknown attribute \"{}\"; {}", n.name(), name,
                                 list.empty() ? "it takes none" : "expected one of: " + list));
        }
    }
    // Tests that the attribute is present, not that it has content: op="" passes here. The example
    // text only serves the error message.
    bool Require(pugi::xml_node n, const char* attr, std::string_view example) {
        if (n.attribute(attr)) return true;
        Error(n, fmt::format("<{}> needs {}; add {}=\"{}\"", n.name(), attr, attr, example));
        return false;
    }
    // Looks at element children only, so comments and stray text inside the element are accepted.
    void NoChildren(pugi::xml_node n) {
        for (pugi::xml_node c : Elements(n)) Error(c, fmt::format("<{}> cannot contain <{}>; remove it", n.name(), c.name()));
    }

    // Builds one variable declaration for either file kind. It does not check for duplicates,
    // since each caller keeps its own list to compare with.
    std::optional<DataItem> ParseData(pugi::xml_node d) {
        CheckAttributes(d, {"id", "type", "value"});
        NoChildren(d);
        std::string id = d.attribute("id").value();
        if (!IsName(id)) {
            Error(d, fmt::format("<data> id \"{}\" is not a variable name; use letters, digits and _, starting with a letter", id));
            return std::nullopt;
        }
        if (!Require(d, "type", "int")) return std::nullopt;
        auto type = ParseValueType(d.attribute("type").value());
        if (!type) {
            Error(d, fmt::format("<data> type \"{}\" is unknown; expected bool, int, float, text, object, text[] or vector2", d.attribute("type").value()));
            return std::nullopt;
        }
        DataItem item;
        item.line = Line(d);
        item.id = std::move(id);
        // The default gives the item its type even when no value is written; VarType later reads a
        // local variable's type from this initial value.
        item.initial = Value::Default(*type);
        // Absent and empty differ: without the attribute the default stays, while value="" goes
        // through Value::Parse like any other text.
        if (pugi::xml_attribute v = d.attribute("value")) {
            auto parsed = Value::Parse(*type, v.value());
            if (!parsed) {
                // Object variables get their own message, because no literal would help: scene
                // objects are looked up at run time and cannot be named in a declaration.
                Error(d, *type == ValueType::Object
                             ? std::string("object variables start empty; leave out value and set them from code or with <set>")
                             : fmt::format("\"{}\" is not a {} value; {}", v.value(), ValueTypeName(*type), LiteralHint(*type)));
                return std::nullopt;
            }
            item.initial = *parsed;
        }
        return item;
    }

    // The ending of an error message, telling the author how to write a literal of this type. A
    // new ValueType needs a case here, or its message ends without advice.
    static std::string LiteralHint(ValueType t) {
        switch (t) {
            case ValueType::Bool: return "write true or false";
            case ValueType::Int: return "write a whole number such as 10 or -5";
            case ValueType::Float: return "write a number such as 1.5";
            case ValueType::String: return "any text works";
            case ValueType::Object: return "write the name or path of a scene object, or nothing for none";
            case ValueType::TextList: return "write the texts separated by |, such as Frame1|Frame2";
            case ValueType::Vector2: return "write two numbers separated by a comma, such as 120, -40";
        }
        return "";
    }

    // Uses the same character tests as the tokenizer in ParseCondition, so a declared name is read
    // there as one token.
    static bool IsName(std::string_view s) {
        if (s.empty() || !IsIdentStart(s[0])) return false;
        return std::all_of(s.begin(), s.end(), IsIdentChar);
    }

    // The pointer goes into Graph::data and is invalidated by the next push_back, so use it at
    // once and do not store it.
    const DataItem* FindLocal(std::string_view name) const {
        for (const DataItem& d : graph_->data)
            if (d.id == name) return &d;
        return nullptr;
    }
    // Local first, then global: the same rule the machine applies at run time.
    std::optional<ValueType> VarType(std::string_view name) const {
        for (const DataItem& d : graph_->data)
            if (d.id == name) return d.initial.type();
        // The loader may have been made without globals; then only the graph's own variables are
        // known.
        if (owner_.globals_)
            if (auto v = owner_.globals_->Find(name)) return v->type();
        return std::nullopt;
    }
    // VarType plus the error report, for places where an unknown name is always a mistake. The
    // error is placed on the line of the element that uses the name.
    std::optional<ValueType> RequireVar(pugi::xml_node n, std::string_view name) {
        auto t = VarType(name);
        if (!t)
            Error(n, fmt::format("unknown variable \"{}\"; declare it in <datamodel> or in graphs/globals.xml", name));
        return t;
    }

    // Fills the entry made in the first pass. Actions and transitions that fail are left out,
    // which is harmless because their errors already keep the graph from being returned.
    void ParseState(pugi::xml_node n, State& s) {
        CheckAttributes(n, {"id"});
        for (pugi::xml_node c : Elements(n)) {
            std::string_view name = c.name();
            if (name == "onentry") {
                CheckAttributes(c, {});
                // Several <onentry> elements are allowed; their actions are joined into one list
                // in file order.
                for (pugi::xml_node a : Elements(c))
                    if (auto action = ParseAction(a)) s.onEntry.push_back(std::move(*action));
            } else if (name == "transition" && !s.final) {
                if (auto t = ParseTransition(c)) s.transitions.push_back(std::move(*t));
            } else if (name == "transition") {
                // A <final> state may have entry actions but nothing that leads out of it.
                Error(c, "a <final> state has no transitions; make it a <state> or remove the <transition>");
            } else {
                Error(c, fmt::format("<{}> inside <{}>; expected <onentry> or <transition>", name, n.name()));
            }
        }
    }

    // Checks in the order actions, target, cond. A bad target returns before cond is looked at, so
    // an error in cond may only show up once the target is corrected.
    std::optional<Transition> ParseTransition(pugi::xml_node n) {
        CheckAttributes(n, {"event", "cond", "target"});
        Transition t;
        t.line = Line(n);
        t.event = n.attribute("event").value();
        // A failed action does not return at once, so the remaining actions and the target are
        // still checked and reported in the same run.
        bool ok = true;
        for (pugi::xml_node a : Elements(n)) {
            if (auto action = ParseAction(a)) t.actions.push_back(std::move(*action));
            else ok = false;
        }
        if (pugi::xml_attribute target = n.attribute("target")) {
            // An empty target attribute is an error and not "stay here": no entry has an empty id,
            // so the lookup gives -1. To stay in the state, leave the attribute out.
            t.target = graph_->StateIndex(target.value());
            if (t.target < 0) {
                Error(n, fmt::format("transition target \"{}\" is not a state of this graph; use the id of a <state> or <final>",
                                     target.value()));
                return std::nullopt;
            }
        } else if (t.event.empty()) {
            Error(n, "a <transition> without an event needs a target (it would run forever); add target=\"SomeState\"");
            return std::nullopt;
        }
        if (!ok) return std::nullopt;
        // Presence counts here too: cond="" is parsed, yields no tokens and is refused, rather
        // than being treated as no condition.
        if (pugi::xml_attribute c = n.attribute("cond")) {
            auto cond = ParseCondition(n, c.value());
            if (!cond) return std::nullopt;
            t.cond = std::move(*cond);
        }
        return t;
    }

    // cond: "flag", "!flag", or "<operand> <op> <operand>" with op one of == != < <= > >=;
    // an operand is a variable, a number, true, false, null or 'text'.
    std::optional<Condition> ParseCondition(pugi::xml_node n, std::string_view text) {
        // Split first, judge later: "hp <= 10" becomes hp, <=, 10 and "!ready" becomes !, ready.
        // Each pass of the loop takes at least one character, so no token is empty and reading
        // tok[0] further down is valid.
        std::vector<std::string> tokens;
        // Set when splitting fails; it holds either a literal message part or a one-byte view of
        // the text.
        std::string_view bad;
        for (std::size_t i = 0; i < text.size();) {
            char c = text[i];
            if (std::isspace(static_cast<unsigned char>(c))) { ++i; continue; }
            std::size_t start = i;
            if (c == '\'' || c == '"') {
                // A text ends at the same kind of quote that opened it, and there are no escapes.
                // To include one kind of quote, enclose the text in the other: "it's" in double
                // quotes is one token.
                std::size_t end = text.find(c, i + 1);
                if (end == std::string_view::npos) { bad = "an unclosed quote"; break; }
                i = end + 1;
            } else if (IsIdentStart(c)) {
                while (i < text.size() && IsIdentChar(text[i])) ++i;
            } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
                // A sign belongs to the number after it, so "a -1" gives two tokens and is no
                // subtraction. Only digits and dots follow; whether something like 1.2.3 is a
                // number is left to Value::Parse.
                ++i;
                while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) ++i;
            } else if (text.substr(i, 2) == "==" || text.substr(i, 2) == "!=" || text.substr(i, 2) == "<=" ||
                       text.substr(i, 2) == ">=") {
                // Two-character operators are tested before the single ones; otherwise "<=" would
                // split into "<" and a stray "=".
                i += 2;
            } else if (c == '<' || c == '>' || c == '!') {
                ++i;
            } else {
                // A single = also ends up here, since only == is an operator.
                bad = text.substr(i, 1);
                break;
            }
            tokens.emplace_back(text.substr(start, i - start));
        }
        // Puts the whole condition into the message and returns nullopt, so that callers can
        // report and leave in one statement.
        auto fail = [&](std::string why) {
            Error(n, fmt::format("cond \"{}\": {}; write a bool variable, !variable, or two operands compared with "
                                 "== != < <= > >= (numbers, true, false, null, 'text' or variables)",
                                 text, why));
            return std::nullopt;
        };
        if (!bad.empty()) return fail(fmt::format("unexpected {}", bad));
        Condition cond;
        // Needs its own copy, because the view points into the XML document, which is gone once
        // parsing ends.
        cond.text = std::string(text);
        // Turns one token into an operand with a known type, which the checks below compare. The
        // words true, false and null are tested before names, so in a condition they are read as
        // literals.
        auto operand = [&](const std::string& tok) -> std::optional<Operand> {
            Operand o;
            if (tok == "true" || tok == "false") {
                o.literal = Value(tok == "true");
            } else if (tok == "null") {
                // null is the default object value and has type Object, so it can only be compared
                // with object operands.
                o.literal = Value::Default(ValueType::Object);
            } else if (tok[0] == '\'' || tok[0] == '"') {
                // Drops the quotes, so 'Idle' becomes Idle. The token holds at least its two
                // quotes, so the length cannot underflow, and '' gives an empty text.
                o.literal = Value(std::string_view(tok).substr(1, tok.size() - 2));
            } else if (IsIdentStart(tok[0])) {
                auto t = VarType(tok);
                if (!t) {
                    Error(n, fmt::format("cond \"{}\": unknown variable \"{}\"; declare it in <datamodel> or in "
                                         "graphs/globals.xml",
                                         text, tok));
                    return std::nullopt;
                }
                o.kind = Operand::Kind::Variable;
                o.name = tok;
                // The type is fixed when the graph loads, while the value is read when the
                // condition is evaluated.
                o.type = *t;
                return o;
            } else if (auto i = Value::Parse(ValueType::Int, tok)) {
                // Int is tried before Float, so a whole number keeps type int and only what is
                // refused as an int is tried as a float.
                o.literal = *i;
            } else if (auto f = Value::Parse(ValueType::Float, tok)) {
                o.literal = *f;
            } else {
                fail(fmt::format("\"{}\" is not a number", tok));
                return std::nullopt;
            }
            o.type = o.literal.type();
            return o;
        };
        // The short forms: one operand, or ! and one operand. The operand has to be a bool;
        // numbers and objects have no truth value here.
        if (tokens.size() == 1 || (tokens.size() == 2 && tokens[0] == "!")) {
            auto o = operand(tokens.back());
            if (!o) return std::nullopt;
            if (o->type != ValueType::Bool) return fail(fmt::format("\"{}\" is a {}, not a bool", tokens.back(), ValueTypeName(o->type)));
            // The negation is stored in the operator, so the operand itself stays a plain bool and
            // rhs stays unused.
            cond.op = tokens.size() == 1 ? Condition::Op::IsTrue : Condition::Op::IsFalse;
            cond.lhs = *o;
            return cond;
        }
        // Exactly one comparison: there is no and, or, or bracket. An empty cond also arrives
        // here, with no tokens.
        if (tokens.size() != 3) return fail("expected one comparison");
        static const std::pair<std::string_view, Condition::Op> ops[] = {
            {"==", Condition::Op::Eq}, {"!=", Condition::Op::Ne}, {"<", Condition::Op::Lt},
            {"<=", Condition::Op::Le}, {">", Condition::Op::Gt},  {">=", Condition::Op::Ge}};
        auto op = std::find_if(std::begin(ops), std::end(ops), [&](auto& p) { return p.first == tokens[1]; });
        if (op == std::end(ops)) return fail(fmt::format("\"{}\" is not a comparison", tokens[1]));
        // Both sides are evaluated before either is tested, so two unknown variables are reported
        // together.
        auto lhs = operand(tokens[0]);
        auto rhs = operand(tokens[2]);
        if (!lhs || !rhs) return std::nullopt;
        cond.op = op->second;
        cond.lhs = *lhs;
        cond.rhs = *rhs;
        bool ordered = cond.op != Condition::Op::Eq && cond.op != Condition::Op::Ne;
        // Has to come before the equal-type test: it lets an int be compared with a float, as in
        // "hp < 1.5" with an int hp.
        if (Numeric(lhs->type) && Numeric(rhs->type)) return cond;
        if (lhs->type != rhs->type) {
            return fail(fmt::format("cannot compare a {} with a {}", ValueTypeName(lhs->type), ValueTypeName(rhs->type)));
        }
        // Past this point both types are equal and not numeric; they have no order, so "name <
        // 'b'" is refused while "name == 'b'" is fine.
        if (ordered) return fail(fmt::format("{} values only compare with == and !=", ValueTypeName(lhs->type)));
        return cond;
    }

    // Picks the parser by element name and returns the action only if that parser succeeded. A new
    // action needs a branch here, an entry in the error message and a body type in the Action
    // variant.
    std::optional<Action> ParseAction(pugi::xml_node n) {
        Action a;
        a.line = Line(n);
        a.element = n.name();
        std::string_view name = n.name();
        bool ok = true;
        if (name == "call") ok = ParseCall(n, a);
        else if (name == "set") ok = ParseSet(n, a);
        else if (name == "add") ok = ParseAdd(n, a);
        else if (name == "send" || name == "raise") ok = ParseSend(n, a, name == "raise");
        else if (name == "cancel") {
            CheckAttributes(n, {"sendid"});
            NoChildren(n);
            // The body is set even if sendid is missing; the action is then dropped by the test of
            // ok below.
            ok = Require(n, "sendid", "timer1");
            a.body = CancelAction{n.attribute("sendid").value()};
        } else if (name == "log") {
            CheckAttributes(n, {"text"});
            NoChildren(n);
            // A missing text attribute is allowed and logs an empty line.
            a.body = LogAction{n.attribute("text").value()};
        } else {
            Error(n, fmt::format("<{}> is not an action; expected <call>, <set>, <add>, <send>, <raise>, <cancel> or <log>", name));
            return std::nullopt;
        }
        if (!ok) return std::nullopt;
        return a;
    }

    // Checks target, result and arguments one after another and gathers failures in ok, so that
    // one <call> can report several mistakes. The operation's signature comes last, because it
    // needs the types of all the arguments.
    bool ParseCall(pugi::xml_node n, Action& a) {
        CheckAttributes(n, {"op", "component", "target", "path", "result"});
        if (!Require(n, "op", "OperationName")) return false;
        CallAction call;
        call.op = n.attribute("op").value();
        call.component = n.attribute("component").value();
        call.targetVar = n.attribute("target").value();
        call.targetPath = n.attribute("path").value();
        call.resultVar = n.attribute("result").value();
        bool ok = true;
        // Both may be absent, in which case the call goes to the machine's own object.
        if (!call.targetVar.empty() && !call.targetPath.empty()) {
            Error(n, "<call> has both target and path; keep target (an object variable) or path (a scene object), not both");
            ok = false;
        }
        if (!call.targetVar.empty()) {
            auto t = RequireVar(n, call.targetVar);
            if (t && *t != ValueType::Object) {
                Error(n, fmt::format("<call> target \"{}\" is a {} variable; target needs an object variable", call.targetVar,
                                     ValueTypeName(*t)));
                ok = false;
            }
            ok = ok && t;
        }
        // Stays empty when the call stores no result; the signature check then accepts whatever
        // the operation returns.
        std::optional<ValueType> resultType;
        if (!call.resultVar.empty()) {
            resultType = RequireVar(n, call.resultVar);
            ok = ok && resultType;
        }
        // Runs parallel to call.args and selects the overload. A failed argument is missing from
        // it, which is why the signature is only checked while ok is still true.
        std::vector<ValueType> argTypes;
        for (pugi::xml_node arg : Elements(n)) {
            if (std::string_view(arg.name()) != "arg") {
                Error(arg, fmt::format("<{}> inside <call>; expected <arg type=\"...\" value=\"...\"/> or <arg var=\"...\"/>", arg.name()));
                ok = false;
                continue;
            }
            auto o = ParseArg(arg);
            if (!o) { ok = false; continue; }
            argTypes.push_back(o->type);
            call.args.push_back(std::move(*o));
        }
        // The signature can only be checked if the registry is there and the component is named
        // and known to it. In the other cases the call passes without an error here, since the
        // component is not settled until the action runs.
        if (ok && Registry() && !call.component.empty()) {
            if (const OperationType* type = Registry()->FindType(call.component)) {
                const Operation* op = Registry()->Resolve(*type, call.op, argTypes);
                if (!op) {
                    // Lists the signatures that exist under this name. If the list stays empty the
                    // operation itself is unknown; otherwise only the arguments are wrong, and the
                    // message says what would fit.
                    std::string expected;
                    for (const Operation* o : Registry()->Overloads(*type, call.op))
                        expected += (expected.empty() ? "" : " or ") + FormatTypes(o->params);
                    Error(n, expected.empty()
                                 ? fmt::format("{} has no operation {}; check the name", call.component, call.op)
                                 : fmt::format("{}.{} cannot take {}; expected {}", call.component, call.op,
                                               FormatTypes(argTypes), expected));
                    ok = false;
                } else if (resultType && (!op->result || (*op->result != *resultType &&
                                                          !(*resultType == ValueType::Float && *op->result == ValueType::Int)))) {
                    // Reached when a result variable is named but the operation returns nothing or
                    // an unsuitable type. The one conversion accepted is int into a float
                    // variable; a float into an int variable is refused, as it would lose the
                    // fraction.
                    Error(n, fmt::format("{}.{} returns {}, which the {} variable \"{}\" cannot hold", call.component, call.op,
                                         op->result ? ValueTypeName(*op->result) : "nothing", ValueTypeName(*resultType),
                                         call.resultVar));
                    ok = false;
                }
            }
        }
        a.body = std::move(call);
        return ok;
    }

    // May be null; ParseCall then skips its signature check.
    const OperationRegistry* Registry() const { return owner_.registry_; }

    // Accepts either var, with type optional as a cross-check, or a literal, for which type is
    // required because "1" alone could be an int, a float or a text.
    std::optional<Operand> ParseArg(pugi::xml_node arg) {
        CheckAttributes(arg, {"type", "value", "var"});
        NoChildren(arg);
        std::optional<ValueType> declared;
        if (pugi::xml_attribute t = arg.attribute("type")) {
            declared = ParseValueType(t.value());
            if (!declared) {
                Error(arg, fmt::format("<arg> type \"{}\" is unknown; expected bool, int, float, text, object, text[] or vector2", t.value()));
                return std::nullopt;
            }
        }
        if (pugi::xml_attribute v = arg.attribute("var")) {
            if (arg.attribute("value")) {
                Error(arg, "<arg> has both var and value; keep one");
                return std::nullopt;
            }
            auto t = RequireVar(arg, v.value());
            if (!t) return std::nullopt;
            // The types must be equal here, without the int to float allowance of ValueFor: the
            // argument types decide which overload is chosen.
            if (declared && *declared != *t) {
                Error(arg, fmt::format("<arg> says type {} but variable \"{}\" is a {}; fix the type or the variable",
                                       ValueTypeName(*declared), v.value(), ValueTypeName(*t)));
                return std::nullopt;
            }
            Operand o;
            o.kind = Operand::Kind::Variable;
            o.name = v.value();
            o.type = *t;
            return o;
        }
        if (!declared) {
            Error(arg, "<arg> needs a type for its value; add type=\"int\" (or bool, float, text, object, text[], vector2), or use var=\"name\"");
            return std::nullopt;
        }
        return Literal(arg, *declared, arg.attribute("value"));
    }

    // A literal of `type` from the attribute; objects become a name or path looked up at run time.
    std::optional<Operand> Literal(pugi::xml_node n, ValueType type, pugi::xml_attribute attr) {
        Operand o;
        o.type = type;
        // Objects never go through Value::Parse. A name or path is stored unchecked, because the
        // scene is not known at load time; a missing or empty value means no object.
        if (type == ValueType::Object) {
            if (attr && *attr.value()) {
                o.kind = Operand::Kind::ObjectPath;
                o.name = attr.value();
            } else {
                o.literal = Value::Default(type);
            }
            return o;
        }
        if (!attr) {
            // Only text has a natural meaning for a missing value, the empty string; the other
            // types have to be written out.
            if (type == ValueType::String) {
                o.literal = Value(std::string());
                return o;
            }
            Error(n, fmt::format("<{}> needs a value; add value=\"...\" ({})", n.name(), LiteralHint(type)));
            return std::nullopt;
        }
        auto v = Value::Parse(type, attr.value());
        if (!v) {
            Error(n, fmt::format("\"{}\" is not a {} value; {}", attr.value(), ValueTypeName(type), LiteralHint(type)));
            return std::nullopt;
        }
        o.literal = *v;
        return o;
    }

    // <set var value|from> and <add var value|from> share the value rules.
    std::optional<Operand> ValueFor(pugi::xml_node n, ValueType varType) {
        // varType is the type of the variable written to. A literal is parsed as that type, while
        // with from the type of the source variable has to fit it.
        pugi::xml_attribute from = n.attribute("from");
        pugi::xml_attribute value = n.attribute("value");
        if (from && value) {
            Error(n, fmt::format("<{}> has both value and from; keep one", n.name()));
            return std::nullopt;
        }
        if (from) {
            auto t = RequireVar(n, from.value());
            if (!t) return std::nullopt;
            // Equal types fit, and an int may go into a float variable. The reverse is refused.
            if (*t != varType && !(varType == ValueType::Float && *t == ValueType::Int)) {
                Error(n, fmt::format("<{}> from \"{}\": a {} does not fit a {} variable", n.name(), from.value(),
                                     ValueTypeName(*t), ValueTypeName(varType)));
                return std::nullopt;
            }
            Operand o;
            o.kind = Operand::Kind::Variable;
            o.name = from.value();
            // Keeps the source's own type, so an int copied to a float variable is still marked
            // Int and is converted when the action runs.
            o.type = *t;
            return o;
        }
        // Also handles the case with neither attribute: an object variable is then set to no
        // object and a text to the empty string, while other types are an error.
        return Literal(n, varType, value);
    }

    // Works for variables of each type; the type of the target variable decides how value is read.
    bool ParseSet(pugi::xml_node n, Action& a) {
        CheckAttributes(n, {"var", "value", "from"});
        NoChildren(n);
        if (!Require(n, "var", "variableName")) return false;
        auto t = RequireVar(n, n.attribute("var").value());
        if (!t) return false;
        auto v = ValueFor(n, *t);
        if (!v) return false;
        a.body = SetAction{n.attribute("var").value(), std::move(*v)};
        return true;
    }

    // Like ParseSet, but limited to numbers and with an amount that has to be given.
    bool ParseAdd(pugi::xml_node n, Action& a) {
        CheckAttributes(n, {"var", "value", "from"});
        NoChildren(n);
        if (!Require(n, "var", "variableName")) return false;
        auto t = RequireVar(n, n.attribute("var").value());
        if (!t) return false;
        if (!Numeric(*t)) {
            Error(n, fmt::format("<add> works on int and float variables; \"{}\" is a {}; use <set> instead",
                                 n.attribute("var").value(), ValueTypeName(*t)));
            return false;
        }
        // Literal would refuse a missing value as well; testing here allows a message that
        // mentions from too.
        if (!n.attribute("value") && !n.attribute("from")) {
            Error(n, "<add> needs an amount; add value=\"5\" or from=\"variableName\"");
            return false;
        }
        auto v = ValueFor(n, *t);
        if (!v) return false;
        a.body = AddAction{n.attribute("var").value(), std::move(*v)};
        return true;
    }

    // <raise> is a <send> with only an event: the other attributes are reported as unknown, and
    // without them the delay is 0 and the target is this machine.
    bool ParseSend(pugi::xml_node n, Action& a, bool raise) {
        if (raise) CheckAttributes(n, {"event"});
        else CheckAttributes(n, {"event", "delay", "id", "target"});
        NoChildren(n);
        if (!Require(n, "event", "NextAction")) return false;
        SendAction send;
        send.event = n.attribute("event").value();
        send.id = n.attribute("id").value();
        send.targetVar = n.attribute("target").value();
        // An empty target is the normal case and means this machine, so only a named variable is
        // checked.
        if (!send.targetVar.empty()) {
            auto t = RequireVar(n, send.targetVar);
            if (!t) return false;
            if (*t != ValueType::Object) {
                Error(n, fmt::format("<send> target \"{}\" is a {} variable; target needs an object variable", send.targetVar,
                                     ValueTypeName(*t)));
                return false;
            }
        }
        if (pugi::xml_attribute d = n.attribute("delay")) {
            auto seconds = ParseDelay(d.value());
            if (!seconds) {
                Error(n, fmt::format("delay \"{}\" is not a time; write seconds or milliseconds such as 1.5s or 500ms", d.value()));
                return false;
            }
            // Stored in seconds whichever unit was written.
            send.delay = *seconds;
        }
        a.body = std::move(send);
        return true;
    }

    // Returns seconds, or nullopt for a missing unit, a bad number or a negative time. "500ms"
    // gives 500 * 0.001 = 0.5, "1.5s" gives 1.5, and a bare "5" is refused.
    static std::optional<float> ParseDelay(std::string_view s) {
        float scale = 1;
        // "ms" has to be tested before "s", because "500ms" also ends in s and would leave "500m"
        // as the number. The size tests make sure that something is left in front of the unit.
        if (s.size() > 2 && s.substr(s.size() - 2) == "ms") {
            scale = 0.001f;
            s.remove_suffix(2);
        } else if (s.size() > 1 && s.back() == 's') {
            s.remove_suffix(1);
        } else {
            return std::nullopt;
        }
        auto v = Value::Parse(ValueType::Float, s);
        if (!v || v->AsFloat() < 0) return std::nullopt;
        return v->AsFloat() * scale;
    }

    // Source of the globals and the registry, and receiver of the errors; it has to outlive the
    // parser.
    GraphLoader& owner_;
    std::string_view text_;
    std::string file_;
    // Built from the same bytes that are given to pugixml, so the offsets of both agree.
    LineIndex lines_;
    // Owns the tree. Node handles and the strings from name() and value() point into it, so
    // whatever goes into a Graph or DataItem has to be copied.
    pugi::xml_document doc_;
    pugi::xml_node root_;
    // The graph being built, not owned; null while a globals file is read.
    Graph* graph_ = nullptr;
};

// Starts with an empty error list, so a loader can be reused and errors() describes only the
// latest call. The text is needed only during the call, as the graph holds copies.
std::shared_ptr<Graph> GraphLoader::Parse(std::string_view text, std::string file) {
    errors_.clear();
    Parser p(*this, text, std::move(file));
    return p.ParseGraph();
}

// Clears the errors of an earlier call in the same way; the caller decides what to do with the
// returned declarations.
std::optional<std::vector<DataItem>> GraphLoader::ParseGlobals(std::string_view text, std::string file) {
    errors_.clear();
    Parser p(*this, text, std::move(file));
    return p.ParseGlobalsFile();
}

// Null means the graph must not be run, and the reason has then been logged. It uses a loader of
// its own, so errors never carry over from one graph to the next.
std::shared_ptr<Graph> GraphLoader::Load(Engine& engine, std::string_view path) {
    auto located = engine.resources().Locate(path);
    auto text = engine.resources().LoadText(path);
    if (!located || !text) {
        Log::Error("graph \"{}\" not found under {}; check the path (no extension, e.g. graphs/NS1A)", path,
                   engine.resources().Root().string());
        return nullptr;
    }
    // A path relative to the resource root, with forward slashes on each platform, so log lines
    // look the same on all machines.
    std::string file = located->lexically_relative(engine.resources().Root()).generic_string();
    // Fetching the globals service comes before parsing, because the project's declarations have
    // to be in place when the graph's variables are checked.
    GraphLoader loader(&engine.Service<GlobalVariables>(), &engine.Service<OperationRegistry>());
    auto graph = loader.Parse(*text, file);
    // Each problem gets its own line with its position; the line after the loop then states the
    // consequence and the count.
    for (const GraphError& e : loader.errors()) Log::Error("{}", e.ToString());
    if (!graph) Log::Error("{}: graph not loaded ({} error(s)); it will not run", file, loader.errors().size());
    return graph;
}

}  // namespace engine
