// Link: a callback made of an object and one of its member functions, called with one
// pointer and answering a long. Every handler slot of the system holds a Link.
//
//   class MyDialog : public ModalDialog, public LinkHdl {
//       long OkHdl(Button* pButton);
//   };
//   aOK.ChangeClickHdl(LINK(this, MyDialog, OkHdl));
//
// The object's class derives from LinkHdl, the common base of link targets; the member
// function takes a pointer to any type (or void*) and answers long. Both are checked when
// the link is made, so a link can only call a function with the signature it was made from.
// Call passes its pointer through void*: the member receives it as its own parameter type,
// so callers pass a pointer of that type (or of a class that starts at the same address).
#pragma once
#include <type_traits>

#include "tools/solar.h"

// Base of every class whose member functions serve as link targets. It has no data.
class LinkHdl {};

class Link {
 public:
  // The call forwarder: turns the stored object back into its class and calls the member.
  typedef long (*PSTUB)(LinkHdl* pInstance, void* pArg);

  Link() = default;
  Link(LinkHdl* pInstance, PSTUB pStub) : mpInstance(pInstance), mpStub(pStub) {}

  // A link to member function F of obj; F is `long C::F(T*)` (or const) with C a LinkHdl.
  template <auto F, class C>
  static Link Create(C* pObj) {
    using Traits = MemberTraits<decltype(F)>;
    static_assert(std::is_base_of_v<LinkHdl, typename Traits::Class>,
                  "the target class must derive from LinkHdl");
    static_assert(std::is_convertible_v<C*, typename Traits::Class*>,
                  "the object must be of the member function's class");
    typename Traits::Class* pTarget = pObj;
    return Link(static_cast<LinkHdl*>(pTarget), &Stub<F>);
  }

  // Calls the function with pArg when the link is set; answers 0 when it is not.
  long Call(void* pArg) const { return IsSet() ? mpStub(mpInstance, pArg) : 0; }
  // Set when both object and function are there.
  BOOL IsSet() const { return mpInstance != nullptr && mpStub != nullptr; }
  BOOL operator!() const { return !IsSet(); }

  LinkHdl* GetInstance() const { return mpInstance; }
  PSTUB GetStub() const { return mpStub; }

  // Equal when object and function are the same.
  BOOL operator==(const Link& r) const { return mpInstance == r.mpInstance && mpStub == r.mpStub; }
  BOOL operator!=(const Link& r) const { return !(*this == r); }

 private:
  template <class M>
  struct MemberTraits;
  template <class C, class T>
  struct MemberTraits<long (C::*)(T*)> {
    using Class = C;
    using Arg = T;
  };
  template <class C, class T>
  struct MemberTraits<long (C::*)(T*) const> {
    using Class = C;
    using Arg = T;
  };

  template <auto F>
  static long Stub(LinkHdl* pInstance, void* pArg) {
    using Traits = MemberTraits<decltype(F)>;
    auto* pObj = static_cast<typename Traits::Class*>(pInstance);
    return (pObj->*F)(static_cast<typename Traits::Arg*>(pArg));
  }

  LinkHdl* mpInstance = nullptr;
  PSTUB mpStub = nullptr;
};

// LINK(obj, Class, Member): the link to obj->Member, Member declared in Class.
#define LINK(Instance, Class, Member) (Link::Create<&Class::Member, Class>(Instance))
