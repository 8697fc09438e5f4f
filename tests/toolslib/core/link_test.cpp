// Link: calls reach the right object through any base layout; equality and the empty link.
#include <gtest/gtest.h>

#include "tools/link.h"

namespace {

struct Counter {
  int nValue;
};

class Target : public LinkHdl {
 public:
  explicit Target(int nFactor) : mnFactor(nFactor) {}
  long Scale(Counter* p) { return p->nValue * mnFactor; }
  long Peek(void*) const { return mnFactor; }

 private:
  int mnFactor;
};

// The link base sits behind a polymorphic base with data, so the object pointer must be
// adjusted on the way in and out.
class Base {
 public:
  virtual ~Base() = default;
  long mnPad[3] = {1, 2, 3};
};

class Derived : public Base, public LinkHdl {
 public:
  long Add(Counter* p) {
    mnSum += p->nValue;
    return mnSum;
  }
  long mnSum = 100;
};

TEST(Link, CallsMemberOfItsObject) {
  Target aTwo(2), aThree(3);
  Counter aCounter{21};
  Link aLink = LINK(&aTwo, Target, Scale);
  EXPECT_TRUE(aLink.IsSet());
  EXPECT_EQ(aLink.Call(&aCounter), 42);
  EXPECT_EQ(LINK(&aThree, Target, Scale).Call(&aCounter), 63);
  EXPECT_EQ(LINK(&aThree, Target, Peek).Call(nullptr), 3);

  Derived aDerived;
  Link aAdd = LINK(&aDerived, Derived, Add);
  EXPECT_EQ(aAdd.Call(&aCounter), 121);
  EXPECT_EQ(aAdd.Call(&aCounter), 142);
  EXPECT_EQ(aDerived.mnSum, 142);
  EXPECT_EQ(aAdd.GetInstance(), static_cast<LinkHdl*>(&aDerived));
}

TEST(Link, EmptyLinkAndEquality) {
  Link aEmpty;
  EXPECT_FALSE(aEmpty.IsSet());
  EXPECT_EQ(aEmpty.Call(nullptr), 0);
  EXPECT_FALSE(Link(nullptr, aEmpty.GetStub()).IsSet());

  Target aOne(1), aOther(1);
  Link a = LINK(&aOne, Target, Scale);
  Link aCopy = a;
  EXPECT_TRUE(a == aCopy);
  EXPECT_TRUE(a == LINK(&aOne, Target, Scale));
  EXPECT_TRUE(a != LINK(&aOther, Target, Scale));  // other object
  EXPECT_TRUE(a != LINK(&aOne, Target, Peek));     // other function
  EXPECT_TRUE(a != aEmpty);
  EXPECT_TRUE(aEmpty == Link());
  // An object without a function is not set and does not call.
  Link aHalf(a.GetInstance(), nullptr);
  EXPECT_FALSE(aHalf.IsSet());
  EXPECT_EQ(aHalf.Call(nullptr), 0);
}

}  // namespace
