// Run-time class records: names and the is-a relation along the class chain.
#include <gtest/gtest.h>

#include "framework/CButton.h"
#include "framework/CDialog.h"

namespace {

// DECLARE_DYNAMIC gives the class a record of its own, and the matching IMPLEMENT_DYNAMIC defines
// it. The base named there is the link that IsKindOf follows.
class CPlainButton : public CButton {
    DECLARE_DYNAMIC(CPlainButton)
};
IMPLEMENT_DYNAMIC(CPlainButton, CButton)

class CFancyButton : public CPlainButton {
    DECLARE_DYNAMIC(CFancyButton)
};
// Naming the direct base matters: with CButton here, the case that asks whether a CFancyButton is
// a CPlainButton would fail.
IMPLEMENT_DYNAMIC(CFancyButton, CPlainButton)

// Derived without a record of its own: it reports its nearest registered base.
class CUnregisteredButton : public CFancyButton {};

TEST(RuntimeClassTest, ObjectsKnowTheirClassNameAndEveryClassTheyDeriveFrom) {
    CFancyButton fancy;
    CPlainButton plain;
    CUnregisteredButton unregistered;
    // The template id is arbitrary, as no dialog window is created from it.
    CDialog dialog(1);
    struct Case {
        const CObject* object;
        const char* name;
        const CRuntimeClass* cls;
        bool isKind;
    };
    // The relation holds upwards only: a CFancyButton is a CPlainButton, but not the reverse. The
    // unregistered class answers with the name "CFancyButton" and shares that class's chain.
    const Case cases[] = {
        {&fancy, "CFancyButton", RUNTIME_CLASS(CFancyButton), true},
        {&fancy, "CFancyButton", RUNTIME_CLASS(CPlainButton), true},
        {&fancy, "CFancyButton", RUNTIME_CLASS(CButton), true},
        {&fancy, "CFancyButton", RUNTIME_CLASS(CWnd), true},
        {&fancy, "CFancyButton", RUNTIME_CLASS(CObject), true},
        {&fancy, "CFancyButton", RUNTIME_CLASS(CDialog), false},
        {&plain, "CPlainButton", RUNTIME_CLASS(CFancyButton), false},
        {&unregistered, "CFancyButton", RUNTIME_CLASS(CPlainButton), true},
        {&dialog, "CDialog", RUNTIME_CLASS(CButton), false},
        {&dialog, "CDialog", RUNTIME_CLASS(CCmdTarget), true},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.name, c.object->GetRuntimeClass()->m_lpszClassName);
        // IsKindOf answers a BOOL, so it is compared with FALSE to get a true bool for the check.
        EXPECT_EQ(c.isKind, c.object->IsKindOf(c.cls) != FALSE)
            << c.name << " is a " << c.cls->m_lpszClassName;
    }
}

}  // namespace
