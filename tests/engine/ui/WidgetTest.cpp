// Widgets: button looks and clicks, slider and drop-down value events (from code and from the
// pointer), input field editing and end of edit.
#include "UiFixture.h"

#include "engine/core/Operations.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

struct Hud : Component {
  std::vector<std::string> calls;
  void Click_Restart() { calls.push_back("Click_Restart"); }
  void SelectWeather(int i) { calls.push_back("SelectWeather " + std::to_string(i)); }
  void Propeller(float v) { calls.push_back("Propeller " + std::to_string(int(v * 100))); }
};
const OperationRegistrar<Hud> kHudOps{
    {"Click_Restart", &Hud::Click_Restart}, {"SelectWeather", &Hud::SelectWeather}, {"Propeller", &Hud::Propeller}};

class WidgetTest : public uitest::UiTest {};

TEST_F(WidgetTest, ButtonClicksOnlyWhenReleasedOverItAndShowsItsState) {
  Button* button = nullptr;
  Hud* hud = nullptr;
  build([&](Object& c) {
    button = UiFactory::button(&c, "Click_Restart", "Restart");
    button->getComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {200, 100});
    hud = c.addComponent<Hud>();
  });
  button->onClick.addCall(hud, "Click_Restart");
  button->onClick.addCall(hud, "SelectWeather", 2);
  Graphic* g = button->graphic();

  Ui::pointerDown(0, {960, 540});
  EXPECT_EQ(g->tint, button->colors.pressed);
  Ui::pointerMove(0, {10, 10});
  Ui::pointerUp(0, {10, 10});  // slid off: no click
  EXPECT_EQ(g->tint, button->colors.normal);
  EXPECT_TRUE(hud->calls.empty());

  Ui::pointerDown(0, {960, 540});
  Ui::pointerMove(0, {1000, 560});
  Ui::pointerUp(0, {1000, 560});
  EXPECT_EQ(hud->calls, (std::vector<std::string>{"Click_Restart", "SelectWeather 2"}));

  button->setInteractable(false);
  EXPECT_EQ(g->tint, button->colors.disabled);
  Ui::pointerDown(0, {960, 540});
  EXPECT_EQ(g->tint, button->colors.disabled);
  Ui::pointerUp(0, {960, 540});
  EXPECT_EQ(hud->calls.size(), 2u);

  // Handlers bound to a removed component are skipped.
  button->setInteractable(true);
  World::current().destroy(*hud);
  frame();
  EXPECT_TRUE(button->click());
}

TEST_F(WidgetTest, SliderNotifiesOncePerChangeFromCodeOrFromTheDrag) {
  Slider* slider = nullptr;
  Hud* hud = nullptr;
  build([&](Object& c) {
    slider = UiFactory::slider(&c, "slider_Propeller", 0, 10, 0);
    // 440 wide; the handle slides over the middle 420 (10 on each side): 750..1170.
    slider->getComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {440, 40});
    hud = c.addComponent<Hud>();
  });
  std::vector<float> seen;
  slider->onValueChanged.add([&](float v) { seen.push_back(v); });

  slider->setValue(4);
  slider->setValue(4);    // same value: nothing
  slider->setValue(25);   // clamped to 10
  slider->setValue(NAN);  // ignored
  slider->setValueWithoutNotify(3);
  EXPECT_EQ(seen, (std::vector<float>{4, 10}));
  EXPECT_EQ(slider->value(), 3);
  // The fill and the handle show the value.
  EXPECT_NEAR(slider->fillRect->anchorMax().x, 0.3f, 1e-6f);
  EXPECT_NEAR(slider->handleRect->anchorMin().x, 0.3f, 1e-6f);

  seen.clear();
  Ui::pointerDown(0, {750 + 420 * 0.25f, 540});  // off the handle: jumps to the pointer
  EXPECT_NEAR(slider->value(), 2.5f, 1e-4f);
  Ui::pointerMove(0, {750 + 420 * 0.75f, 900});  // far above the slider: the drag stays with it
  EXPECT_NEAR(slider->value(), 7.5f, 1e-4f);
  Ui::pointerMove(0, {5000, 540});
  Ui::pointerUp(0, {5000, 540});
  EXPECT_EQ(slider->value(), 10);
  ASSERT_EQ(seen.size(), 3u);

  // Pressing the handle does not make the value jump.
  slider->setValue(5);
  glm::vec2 handle = slider->handleRect->screenCenter();
  Ui::pointerDown(1, handle + glm::vec2(6, 0));
  EXPECT_NEAR(slider->value(), 5, 1e-4f);
  Ui::pointerMove(1, handle + glm::vec2(6 + 42, 0));  // a tenth of the track
  EXPECT_NEAR(slider->value(), 6, 1e-4f);
  Ui::pointerUp(1, handle);

  // Whole numbers round halves to even; a range change keeps the value inside and says so.
  slider->setWholeNumbers(true);
  seen.clear();
  slider->setValue(2.5f);
  EXPECT_EQ(slider->value(), 2);
  slider->setValue(3.5f);
  EXPECT_EQ(slider->value(), 4);
  slider->setMaxValue(3);
  EXPECT_EQ(slider->value(), 3);
  EXPECT_EQ(seen, (std::vector<float>{2, 4, 3}));

  // Wired by name with the value as argument.
  slider->setWholeNumbers(false);
  slider->onValueChanged.addCall(hud, "Propeller");
  slider->setValue(1.5f);
  EXPECT_EQ(hud->calls, std::vector<std::string>{"Propeller 150"});

  slider->setInteractable(false);
  Ui::pointerDown(2, {750, 540});
  Ui::pointerUp(2, {750, 540});
  EXPECT_EQ(slider->value(), 1.5f);
}

TEST_F(WidgetTest, ASliderValueTextReadsTheValueHoweverItWasSet) {
  struct Case {
    float min, max;
    bool whole, percent;
    float value;
    bool notify;
    const char* text;
  };
  const Case cases[] = {{0, 1, false, true, 0.5f, true, "50%"},     {0, 1, false, true, 0.333f, false, "33%"},
                        {0.1f, 5, false, false, 2, false, "2.0"},   {0.2f, 3, false, false, 1.25f, true, "1.2"},
                        {0, 0.5f, false, false, 0.15f, false, "0.15"}, {0, 500, false, false, 149.6f, true, "150"},
                        {0, 10, true, false, 2.5f, false, "2"}};
  Slider* slider = nullptr;
  Text* text = nullptr;
  build([&](Object& c) {
    slider = UiFactory::slider(&c, "Slider", 0, 1, 0);
    text = UiFactory::text(&c, "Value", "", 20);
  });
  slider->valueText = text;
  for (const Case& k : cases) {
    slider->setMinValue(k.min);
    slider->setMaxValue(k.max);
    slider->setWholeNumbers(k.whole);
    slider->valueFormat = k.percent ? Slider::ValueFormat::Percent : Slider::ValueFormat::Number;
    if (k.notify) slider->setValue(k.value);
    else slider->setValueWithoutNotify(k.value);
    EXPECT_EQ(text->text(), k.text) << k.min << ".." << k.max << " at " << k.value;
  }
}

TEST_F(WidgetTest, DropdownOpensOnClickAndTheChoiceSetsTheValueOnce) {
  Dropdown* quality = nullptr;
  build([&](Object& c) {
    quality = UiFactory::dropdown(&c, "DropDown_Quality", {"Custom"});
    quality->getComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 200}, {320, 60});
  });
  std::vector<int> seen;
  quality->onValueChanged.add([&](int v) { seen.push_back(v); });
  quality->addOptions({"Low", "Medium", "High"});  // after the scene's own option
  EXPECT_EQ(quality->options.size(), 4u);
  EXPECT_EQ(quality->captionText->text(), "Custom");

  quality->setValue(2);
  quality->setValue(2);
  quality->setValue(99);  // clamped to the last option
  EXPECT_EQ(seen, (std::vector<int>{2, 3}));
  EXPECT_EQ(quality->captionText->text(), "High");

  EXPECT_TRUE(Ui::tap("DropDown_Quality"));
  ASSERT_TRUE(quality->isExpanded());
  ASSERT_NE(find("DropDown_Quality_Item_3"), nullptr);
  // The list opens below the drop-down, one row per option.
  Rect item0 = find("DropDown_Quality_Item_0")->getComponent<RectTransform>()->screenRect();
  Rect box = quality->getComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(item0.y + item0.height, box.y, 0.01f);
  EXPECT_NEAR(item0.width, box.width, 0.01f);

  EXPECT_TRUE(Ui::tap("DropDown_Quality_Item_1"));
  EXPECT_FALSE(quality->isExpanded());
  EXPECT_EQ(find("DropDown_Quality_Item_1"), nullptr);  // hidden at once
  EXPECT_EQ(quality->value(), 1);
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(quality->captionText->text(), "Low");

  // A press outside the list closes it and changes nothing; so does hiding the drop-down.
  frame();
  Ui::tap("DropDown_Quality");
  ASSERT_TRUE(quality->isExpanded());
  Ui::pointerDown(0, {50, 50});
  Ui::pointerUp(0, {50, 50});
  EXPECT_FALSE(quality->isExpanded());
  Ui::tap("DropDown_Quality");
  quality->object().setActive(false);
  EXPECT_FALSE(quality->isExpanded());
  frame();
  EXPECT_EQ(seen.size(), 3u);

  quality->clearOptions();
  quality->setValue(1);  // no options: nothing
  EXPECT_EQ(quality->value(), 0);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(WidgetTest, InputFieldEditsWhileFocusedAndReportsTheEndOfEditing) {
  InputField* name = nullptr;
  InputField* age = nullptr;
  build([&](Object& c) {
    name = UiFactory::inputField(&c, "_name", "Enter name");
    name->getComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 100}, {400, 60});
    age = UiFactory::inputField(&c, "age", "Age");
    age->getComponent<RectTransform>()->place({0.5f, 0.5f}, {0, -100}, {400, 60});
    age->contentType = InputField::ContentType::IntegerNumber;
    age->characterLimit = 3;
  });
  std::vector<std::string> ended, changed;
  name->onEndEdit.add([&](const std::string& s) { ended.push_back("name=" + s); });
  name->onValueChanged.add([&](const std::string& s) { changed.push_back(s); });
  age->onEndEdit.add([&](const std::string& s) { ended.push_back("age=" + s); });

  Ui::textInput("ignored");  // nothing has the focus
  EXPECT_TRUE(name->placeholder->enabled());

  Ui::tap("_name");
  ASSERT_EQ(Ui::focused(), name);
  Ui::textInput("Zoë");
  Ui::keyDown(Key::Backspace);  // removes the two-byte ë whole
  Ui::textInput("e");
  EXPECT_EQ(name->text(), "Zoe");
  EXPECT_EQ(name->textComponent->text(), "Zoe");
  EXPECT_FALSE(name->placeholder->enabled());
  EXPECT_EQ(changed, (std::vector<std::string>{"Zoë", "Zo", "Zoe"}));  // one change per input event
  EXPECT_TRUE(ended.empty());

  // Pressing another field ends this one's edit.
  Ui::tap("age");
  EXPECT_EQ(ended, std::vector<std::string>{"name=Zoe"});
  Ui::textInput("-1x2.34");  // integer: a leading minus and digits, three characters at most
  EXPECT_EQ(age->text(), "-12");
  Ui::keyDown(Key::Enter);
  EXPECT_EQ(Ui::focused(), nullptr);
  EXPECT_EQ(ended, (std::vector<std::string>{"name=Zoe", "age=-12"}));

  // Escape puts the text back; a press on nothing ends the edit; so does hiding the field.
  Ui::tap("_name");
  Ui::textInput("y");
  Ui::keyDown(Key::Escape);
  EXPECT_EQ(name->text(), "Zoe");
  Ui::tap("_name");
  Ui::pointerDown(0, {10, 10});
  Ui::pointerUp(0, {10, 10});
  Ui::tap("_name");
  name->object().setActive(false);
  EXPECT_EQ(ended, (std::vector<std::string>{"name=Zoe", "age=-12", "name=Zoe", "name=Zoe", "name=Zoe"}));
  EXPECT_EQ(Ui::focused(), nullptr);

  // Text set by code goes through the same rules but ends no edit.
  age->setText("98765");
  EXPECT_EQ(age->text(), "987");
  age->setText("abc");
  EXPECT_EQ(age->text(), "");
  EXPECT_TRUE(age->placeholder->enabled());
  EXPECT_EQ(ended.size(), 5u);
}

}  // namespace
