#include <cstring>
#include <string>
#include <vector>

#include "tests/support/PluginFixture.h"

extern "C" std::shared_ptr<BakkesMod::Plugin::BakkesModPlugin>* getPlugin();
extern "C" void deleteMe();
extern "C" BakkesMod::Plugin::PluginInfo exports;

namespace {

class Lifecycle : public PluginFixture {
protected:
	Lifecycle() { loadOnSetUp = false; }
	void TearDown() override {
		deleteMe();
		PluginFixture::TearDown();
	}
};

TEST_F(Lifecycle, ExportedRecordHoldsTheFixedValues) {
	EXPECT_EQ(exports.apiVersion, 95);
	EXPECT_STREQ(exports.className, "Brantel");
	EXPECT_STREQ(exports.displayName, "Brantel: Modify the config of the car");
	EXPECT_STREQ(exports.versionString, "1.0.0.843");
	EXPECT_EQ(exports.pluginType, 1);
	EXPECT_NE(std::strstr(exports.sourceFileName, "Brantel.cpp"), nullptr) << exports.sourceFileName;
	EXPECT_EQ(exports.factory, &getPlugin);
	EXPECT_EQ(exports.deleter, &deleteMe);
}

TEST_F(Lifecycle, GetPluginMakesOneObjectAndAlwaysReturnsTheSameHandle) {
	auto* first = getPlugin();
	ASSERT_TRUE(*first);
	auto* object = first->get();
	auto* second = getPlugin();
	EXPECT_EQ(first, second);
	EXPECT_EQ(second->get(), object);
	EXPECT_EQ(first->use_count(), 1);
	// The plug-in base comes first: the object and its base share an address.
	EXPECT_EQ(static_cast<void*>(object), static_cast<void*>(static_cast<Brantel*>(object)));
	EXPECT_FALSE(object->cvarManager);
	EXPECT_FALSE(object->gameWrapper);
	EXPECT_TRUE(static_cast<Brantel*>(object)->keyBindings.empty());
	EXPECT_FALSE(static_cast<Brantel*>(object)->speedometerImage);
}

TEST_F(Lifecycle, DeleteMeWithoutAnObjectDoesNothing) {
	deleteMe();
	deleteMe();
	auto* handle = getPlugin();
	EXPECT_TRUE(*handle);
	deleteMe();
	EXPECT_FALSE(*handle);
	deleteMe();
	EXPECT_FALSE(*handle);
}

TEST_F(Lifecycle, ObjectOutlivesDeleteMeWhileTheHostHoldsACopyAndReleasesInOrder) {
	std::vector<std::string> released;
	auto* handle = getPlugin();
	auto* object = static_cast<Brantel*>(handle->get());
	object->cvarManager = std::shared_ptr<CVarManagerWrapper>(
		new CVarManagerWrapper(kPluginId), [&](CVarManagerWrapper* p) { released.push_back("cvarManager"); delete p; });
	object->gameWrapper = std::shared_ptr<GameWrapper>(
		new GameWrapper(kPluginId), [&](GameWrapper* p) { released.push_back("gameWrapper"); delete p; });
	object->speedometerImage = std::shared_ptr<ImageWrapper>(new ImageWrapper((root / "none.png").string()),
		[&](ImageWrapper* p) { released.push_back("speedometerImage"); delete p; });
	object->keyBindings["Q"] = KeyBinding{3, false, "Q"};

	std::shared_ptr<BakkesMod::Plugin::BakkesModPlugin> hostCopy = *handle;
	deleteMe();
	EXPECT_FALSE(*handle);
	EXPECT_TRUE(released.empty());
	EXPECT_EQ(hostCopy->gameWrapper->plugin_id, kPluginId);

	hostCopy.reset();
	EXPECT_EQ(released, (std::vector<std::string>{"speedometerImage", "gameWrapper", "cvarManager"}));
}

TEST_F(Lifecycle, BaseCopiesShareAndMovesEmptyTheHandles) {
	BakkesMod::Plugin::BakkesModPlugin original;
	original.cvarManager = std::make_shared<CVarManagerWrapper>(kPluginId);
	original.gameWrapper = std::make_shared<GameWrapper>(kPluginId);

	BakkesMod::Plugin::BakkesModPlugin copy(original);
	EXPECT_EQ(copy.cvarManager, original.cvarManager);
	EXPECT_EQ(copy.gameWrapper.use_count(), 2);

	BakkesMod::Plugin::BakkesModPlugin moved(std::move(copy));
	EXPECT_FALSE(copy.cvarManager);
	EXPECT_FALSE(copy.gameWrapper);
	EXPECT_EQ(moved.gameWrapper, original.gameWrapper);

	BakkesMod::Plugin::BakkesModPlugin assigned;
	assigned = moved;
	EXPECT_EQ(assigned.cvarManager.use_count(), 3);
	assigned = std::move(moved);
	EXPECT_FALSE(moved.cvarManager);
	EXPECT_EQ(assigned.cvarManager.use_count(), 2);
}

} // namespace
