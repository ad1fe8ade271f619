#include "core/overridable.hpp"

#include <gtest/gtest.h>

#include "core/later_subsystems.hpp"
#include "core/system.hpp"
#include "host/host.hpp"

namespace qlv {
namespace {

constexpr Overridable<std::string(int)> kLabel{"Label"};

TEST(FunctionRegistry, TheLaterDefinitionAnswersAndAStockOneNeverReplacesAnOverride) {
  FunctionRegistry r;
  EXPECT_EQ(r.find(kLabel), nullptr);
  r.define_default(kLabel, [](int n) { return "stock " + std::to_string(n); });
  EXPECT_EQ(r.call(kLabel, 1), "stock 1");
  r.define(kLabel, [](int n) { return "first " + std::to_string(n); });
  r.define(kLabel, [](int n) { return "second " + std::to_string(n); });
  EXPECT_EQ(r.call(kLabel, 2), "second 2");
  // A reload registers the stock definition again: the override stays in force.
  r.define_default(kLabel, [](int n) { return "stock again " + std::to_string(n); });
  EXPECT_EQ(r.call(kLabel, 3), "second 3");
  EXPECT_TRUE(r.overridden("Label"));
  // Withdrawing the override lets the latest stock definition answer.
  r.define(kLabel, nullptr);
  EXPECT_FALSE(r.overridden("Label"));
  EXPECT_EQ(r.call(kLabel, 4), "stock again 4");
}

TEST(FunctionRegistry, LookupIsTyped) {
  FunctionRegistry r;
  r.define_default(kLabel, [](int) { return std::string("x"); });
  // The same name asked with another signature finds nothing, and cannot be defined so.
  constexpr Overridable<int(int)> same_name_other_type{"Label"};
  EXPECT_EQ(r.find(same_name_other_type), nullptr);
  EXPECT_THROW(r.define(same_name_other_type, [](int n) { return n; }), std::logic_error);
  EXPECT_THROW(r.call(same_name_other_type, 1), std::logic_error);
  // A name built at run time (from the screen configuration) finds the same entry.
  const std::string configured = "Label";
  ASSERT_NE(r.find(Overridable<std::string(int)>{configured}), nullptr);
  EXPECT_THROW(r.call(Overridable<void()>{"Unknown"}), std::logic_error);
}

TEST(FunctionRegistry, AnOverrideOfALaterSubsystemSurvivesTheReload) {
  host::Host host;
  System sys(host.services());
  sys.load();
  EXPECT_FALSE(sys.functions.call(fn::Tutorial::On));
  sys.functions.define(fn::Tutorial::On, [] { return true; });
  sys.reload();
  EXPECT_TRUE(sys.functions.call(fn::Tutorial::On));
  // The stock definitions a reload registers again answer where nothing overrides them.
  EXPECT_FALSE(sys.functions.call(fn::Workout::On));
}

}  // namespace
}  // namespace qlv
