/*
 * Calls operations by name on an object's components and checks which function is chosen, what
 * comes back and how a mismatch is reported. A call first finds a component that offers the
 * operation, then compares the types of the given values with the registered signatures. The
 * fixture's object carries a Probe, and some tests add a DerivedHandler to it to see how inherited
 * operations and target search behave. Queries such as Has and AnyHas answer from the registered
 * types alone, with no component present.
 */
#include "FsmFixture.h"

using namespace engine;
using fsmtest::BaseHandler;
using fsmtest::DerivedHandler;
using fsmtest::Probe;
using V = std::vector<std::string>;

namespace {

class OperationRegistryTest : public fsmtest::FsmTest {
protected:
    // Declared before p, which is added to it during initialization.
    GameObject* object = engine.CreateObject("Target");
    Probe* p = object->AddComponent<Probe>();
};

TEST_F(OperationRegistryTest, CallsPickTheOverloadMatchingTheArgumentTypes) {
    GameObject* bed = engine.CreateObject("Bed");
    CallOperation(*object, "Say", {Value("hello")});
    CallOperation(*object, "Add", {Value(3)});
    CallOperation(*object, "Add", {Value(1.5f)});
    CallOperation(*object, "Pick", {Value(bed)});
    // The cast makes this an object value that is null. It still matches the object parameter, and
    // Pick receives a null pointer.
    CallOperation(*object, "Pick", {Value(static_cast<GameObject*>(nullptr))});
    CallOperation(*object, "Both", {Value(true), Value("x")});
    EXPECT_EQ(p->calls, (V{"Say:hello", "Add(int):3", "Add(float):1.500000", "Pick:Bed", "Pick:null", "Both:1x"}));
    // Twice returns an int, so the result is present and holds 2 * 21; it is tested before it is
    // read.
    auto result = CallOperation(*object, "Twice", {Value(21)});
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, Value(42));
}

TEST_F(OperationRegistryTest, WrongArgumentsThrowAnArgumentErrorNamingTheSignatures) {
    struct Case {
        const char* op;
        std::vector<Value> args;
        const char* message;
    };
    // The message lists the given types first and then the registered signatures, joined by "or"
    // when there are several, as for Add.
    const Case cases[] = {
        {"Say", {}, "Probe.Say cannot take (): expected (text)"},
        {"Say", {Value(1)}, "Probe.Say cannot take (int): expected (text)"},
        {"Add", {Value("1")}, "Probe.Add cannot take (text): expected (int) or (float)"},
        {"Both", {Value(true)}, "expected (bool, text)"},
        {"Pick", {Value(1), Value(2)}, "cannot take (int, int)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        try {
            CallOperation(*object, c.op, c.args);
            // Reached when the call returns normally, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const ArgumentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The types are checked before the function runs, so none of the calls above left a trace.
    EXPECT_TRUE(p->calls.empty());
    // An unknown operation is an OperationError, whereas a known one with wrong arguments is
    // reported as an ArgumentError.
    EXPECT_THROW(CallOperation(*object, "NoSuchOp"), OperationError);
}

TEST_F(OperationRegistryTest, DerivedTypesInheritAndOverrideBaseOperations) {
    auto* d = object->AddComponent<DerivedHandler>();
    // Ping is registered for BaseHandler alone and reaches the derived object through the declared
    // base.
    CallOperation(*object, "Ping");
    CallOperation(*object, "Pong");
    CallOperation(*object, "Rename", {Value("a")});  // derived's own signature hides the base's
    EXPECT_EQ(d->calls, (V{"Ping", "Pong", "Derived.Rename:a"}));

    // A subclass nobody registered still gets the operations of its most derived registered base.
    GameObject* other = engine.CreateObject("Other");
    auto* u = other->AddComponent<fsmtest::UnregisteredHandler>();
    CallOperation(*other, "Pong");
    EXPECT_EQ(u->calls, (V{"Pong"}));
    // The registry reports the type it falls back to, not the real class of the object.
    EXPECT_EQ(ops.TypeOf(*u)->name(), "DerivedHandler");
}

TEST_F(OperationRegistryTest, TargetsAreFoundByTypeNameOrByTheOperation) {
    // The object now carries both a Probe and a DerivedHandler, so Ping must lead to d and Say to
    // p.
    auto* d = object->AddComponent<DerivedHandler>();
    EXPECT_EQ(ops.FindTarget(*object, "", "Ping"), d);
    EXPECT_EQ(ops.FindTarget(*object, "", "Say"), p);
    EXPECT_EQ(ops.FindTarget(*object, "BaseHandler", "Ping"), d);  // a derived type counts as its base
    EXPECT_EQ(ops.FindTarget(*object, "Missing", "Ping"), nullptr);
    // Where FindTarget answers with null, Call throws.
    EXPECT_THROW(ops.Call(*object, "Missing", "Ping", {}), OperationError);
}

TEST_F(OperationRegistryTest, AnswersSignatureQueriesWithoutAnObject) {
    using T = ValueType;
    EXPECT_TRUE(ops.Has("Probe", "Add", {T::Int}));
    EXPECT_TRUE(ops.Has("Probe", "Say", {T::String}));
    EXPECT_FALSE(ops.Has("Probe", "Say", {T::Int}));
    // Inheritance goes one way: the derived type has the base's Ping, but the base does not have
    // Pong.
    EXPECT_TRUE(ops.Has("DerivedHandler", "Ping", {}));
    EXPECT_FALSE(ops.Has("BaseHandler", "Pong", {}));
    EXPECT_FALSE(ops.Has("Nobody", "Ping", {}));
    // AnyHas leaves the type open, yet the argument types still have to fit: Pong takes none, so
    // an int makes the answer false.
    EXPECT_TRUE(ops.AnyHas("Pong", {}));
    EXPECT_FALSE(ops.AnyHas("Pong", {T::Int}));
}

TEST_F(OperationRegistryTest, IntArgumentsWidenToAFloatOnlyParameter) {
    // Has a float parameter and no int overload. Probe would not do here, since its Add has an
    // exact match for an int.
    struct Scaler : Component {
        float last = 0;
        void Scale(float f) { last = f; }
    };
    GameObject* g = engine.CreateObject("Scaler");
    auto* s = g->AddComponent<Scaler>();
    ops.Type<Scaler>("Scaler").Op("Scale", &Scaler::Scale);
    CallOperation(*g, "Scale", {Value(2)});
    EXPECT_EQ(s->last, 2.0f);
    // The query follows the same widening rule as the call, so a check made in advance agrees with
    // what the call accepts.
    EXPECT_TRUE(ops.Has("Scaler", "Scale", {ValueType::Int}));
}

}  // namespace
