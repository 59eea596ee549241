#pragma once
// Root of the framework's class tree and its run-time class records.
// Guarantees: every class that declares DECLARE_DYNAMIC has one CRuntimeClass record with its
// own name and a pointer to its base's record; GetRuntimeClass() returns the record of the
// object's most derived registered class; IsKindOf is true for that class and every base up to
// CObject. Records are constant data, usable during static initialisation.
//
//   class CTPButton : public CButton {
//       DECLARE_DYNAMIC(CTPButton)      // leaves the class body in public access
//       ...
//   };
//   IMPLEMENT_DYNAMIC(CTPButton, CButton)   // in the .cpp
//
//   if (control->IsKindOf(RUNTIME_CLASS(CTPButton))) ...
#include <windows.h>

struct CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;  // null only for CObject

    // True for this class itself and for every class it derives from.
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

#define RUNTIME_CLASS(className) (&className::class##className)

#define DECLARE_DYNAMIC(className)                    \
public:                                               \
    static const CRuntimeClass class##className;      \
    const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(className, baseClassName)                                      \
    const CRuntimeClass className::class##className = {#className,                       \
                                                       RUNTIME_CLASS(baseClassName)};    \
    const CRuntimeClass* className::GetRuntimeClass() const { return RUNTIME_CLASS(className); }

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* cls) const;

    static const CRuntimeClass classCObject;
};
