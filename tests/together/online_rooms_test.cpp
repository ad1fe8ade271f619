/*
 * Exercises the functions behind online rooms by calling them directly with values, with no screen
 * or connection. Names are cut to a byte limit, a JSON answer is turned into PlayRoom values, and
 * rooms and settings are worded as row text. The host log is the one object that carries state
 * between calls: ReadRooms writes to it, and the test reads it afterwards.
 */
#include "together/online_rooms.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/log.hpp"
#include "together/room.hpp"

namespace qlv::together {
namespace {

// The limit counts bytes, and a character that would straddle it is dropped whole. "a" and the
// note take 4 bytes, so limits 2 and 3 both give "a" and 4 keeps everything.
TEST(RoomNames, ANameCutToFortyBytesNeverSplitsACharacter) {
  struct Case {
    std::string text;
    std::size_t bytes;
    std::string cut;
  };
  const std::string e_acute = "\xC3\xA9";       // two bytes
  const std::string note = "\xE2\x99\xAA";      // three bytes
  const std::string face = "\xF0\x9F\x98\x80";  // four bytes
  for (const Case& c : std::vector<Case>{
           {"short", 40, "short"},
           {"abcdef", 3, "abc"},
           {"ab" + e_acute, 3, "ab"},
           {"ab" + e_acute, 4, "ab" + e_acute},
           {"a" + note, 2, "a"},
           {"a" + note, 3, "a"},
           {"a" + note, 4, "a" + note},
           {face + face, 5, face},
           {face + face, 7, face},
       })
    EXPECT_EQ(CutOnCharacter(c.text, c.bytes), c.cut) << c.text << " at " << c.bytes;
}

TEST(RoomNames, TheRoomIsNamedAfterTheAccountAndCutAtFortyBytes) {
  EXPECT_EQ(NewRoomName(std::string("Ada")), "Ada's room");
  // No name and an empty name both fall back to "My", so a room never starts with a bare "'s
  // room".
  EXPECT_EQ(NewRoomName(std::nullopt), "My's room");
  EXPECT_EQ(NewRoomName(std::string()), "My's room");
  // 34 bytes of name or more: exactly 40 bytes, its "'s room" cut short.
  const std::string long_name(34, 'x');
  // 34 bytes and the 7 of "'s room" make 41, one too many, so the final "m" goes.
  EXPECT_EQ(NewRoomName(long_name), long_name + "'s roo");
  EXPECT_EQ(NewRoomName(long_name).size(), 40u);
  // A name whose 40th byte falls inside a character ends before that character.
  const std::string accents = std::string(39, 'y') + "\xC3\xA9";
  // The character takes bytes 40 and 41 and is dropped. The freed byte stays unused: nothing of
  // "'s room" moves up into it, and the name ends at 39 bytes.
  EXPECT_EQ(NewRoomName(accents), std::string(39, 'y'));
}

TEST(RoomNames, AMultiByteNameCutAtFortyBytesKeepsItsLastCharacterWholeOrLeavesItOut) {
  struct Case {
    std::string name, room;
  };
  const std::string e = "\xC3\xA9", note = "\xE2\x99\xAA", face = "\xF0\x9F\x98\x80";
  std::string faces;
  // Ten faces of four bytes fill the 40 exactly, so no byte is left for "'s room" or for the "x"
  // of the later case.
  for (int i = 0; i < 10; ++i) faces += face;
  for (const Case& c : std::vector<Case>{
           // 38 bytes of name and a two-byte character: the 40th byte is that character's last.
           {std::string(38, 'a') + e, std::string(38, 'a') + e},
           // The 40th byte inside a character of two, three or four bytes: it is left out.
           {std::string(37, 'a') + "bb" + e, std::string(37, 'a') + "bb"},
           {std::string(38, 'a') + note, std::string(38, 'a')},
           {std::string(37, 'a') + note, std::string(37, 'a') + note},
           {std::string(37, 'a') + face, std::string(37, 'a')},
           {faces, faces},
           {faces + "x", faces},
           // The "'s room" cut short after whole characters.
           {std::string(30, 'a') + face + face, std::string(30, 'a') + face + face + "'s"},
           // Short enough: the whole name and "'s room".
           {e + note + face, e + note + face + "'s room"},
       }) {
    EXPECT_EQ(NewRoomName(c.name), c.room) << c.name;
    EXPECT_LE(NewRoomName(c.name).size(), 40u) << c.name;
  }
}

// An owner whose username equals the account's reads "yours". Another owner reads as the display
// name, or as the username when that is empty. The song part is added when there is a title.
TEST(OnlineRoomList, ARoomReadsItsOwnerDevicesAndSong) {
  struct Case {
    PlayRoomOwner owner;
    int devices;
    std::string song, value;
  };
  for (const Case& c : std::vector<Case>{
           {{"ada", "Ada L."}, 2, "", "yours · 2 of 8 devices"},
           {{"bo", "Bo"}, 3, "Night Drive", "Bo · 3 of 8 devices · Night Drive"},
           {{"cy", ""}, 1, "", "cy · 1 of 8 devices"},
           {{"", ""}, 1, "", " · 1 of 8 devices"},
           {{"Ada", ""}, 1, "", "Ada · 1 of 8 devices"},  // the username compared exactly
       }) {
    // max_devices is left at its default, which is the 8 in the expected texts.
    PlayRoom room;
    room.owner = c.owner;
    room.devices = c.devices;
    room.song_title = c.song;
    EXPECT_EQ(RoomValue(room, "ada"), c.value);
  }
}

// Both conditions must hold: the first room fails by its device, the second by its owner, so the
// third is returned.
TEST(OnlineRoomList, TheAccountsOwnEmptyRoomIsReusedButNotOneWithADeviceIn) {
  std::vector<PlayRoom> rooms(3);
  rooms[0].owner.username = "ada";
  rooms[0].devices = 1;
  rooms[0].code = "busy";
  rooms[1].owner.username = "bo";
  rooms[1].code = "bos";
  rooms[2].owner.username = "ada";
  rooms[2].code = "empty";
  ASSERT_NE(OwnEmptyRoom(rooms, "ada"), nullptr);
  EXPECT_EQ(OwnEmptyRoom(rooms, "ada")->code, "empty");
  // With a device in the last candidate the answer is null, not one of the busy rooms.
  rooms[2].devices = 2;
  EXPECT_EQ(OwnEmptyRoom(rooms, "ada"), nullptr);
}

TEST(OnlineRoomList, AnAnswerIsReadBoundedAndWhatIsNotARoomIsLeftOut) {
  host::HostLog log;
  const std::string service = "http://127.0.0.1:8123";
  const nlohmann::json answer = nlohmann::json::parse(R"([
    {"name": "Ada's room", "code": "AB12", "url": "ws://127.0.0.1:8123/play/AB12",
     "devices": 2, "owner": {"username": "ada", "display_name": "Ada"}, "song_title": "Night"},
    {"name": "No code", "url": "ws://127.0.0.1:8123/play/x"},
    {"name": "Elsewhere", "code": "EV", "url": "wss://elsewhere.example/play/EV"},
    {"name": "Bad count", "code": "BC", "url": "ws://127.0.0.1:8123/play/BC", "devices": -1},
    {"name": 5, "code": "NN", "url": "ws://127.0.0.1:8123/play/NN"},
    "not a room",
    {"code": "MIN", "url": "ws://127.0.0.1:8123/play/MIN"}
  ])");
  // Two of the seven entries survive, the first and the last. The others lack a code, point to
  // another host than the service, count -1 devices, have a number for a name, or are no object at
  // all. One bad entry does not spoil the list.
  const std::vector<PlayRoom> rooms = ReadRooms(answer, service, log);
  ASSERT_EQ(rooms.size(), 2u);
  EXPECT_EQ(rooms[0].name, "Ada's room");
  EXPECT_EQ(rooms[0].devices, 2);
  // The answer gives no maximum, so this is the default.
  EXPECT_EQ(rooms[0].max_devices, 8);
  EXPECT_EQ(rooms[0].owner.display_name, "Ada");
  EXPECT_EQ(rooms[0].song_title, "Night");
  EXPECT_EQ(rooms[1].code, "MIN");
  EXPECT_EQ(rooms[1].devices, 0);
  EXPECT_TRUE(log.contains("left out"));
  // Anything but a list is no rooms; a list too long is read only so far.
  EXPECT_TRUE(ReadRooms(nlohmann::json::object(), service, log).empty());
  nlohmann::json many = nlohmann::json::array();
  // These entries are valid, so the size shows the limit at work and not entries being refused.
  // Their address has no port while the service has one, so the ports need not agree.
  for (std::size_t i = 0; i < kMostRooms + 10; ++i)
    many.push_back({{"code", std::to_string(i)}, {"url", "ws://127.0.0.1/r"}});
  EXPECT_EQ(ReadRooms(many, service, log).size(), kMostRooms);
  // A name longer than a field may be is not read.
  const nlohmann::json huge = {
      {"name", std::string(kLongestField + 1, 'n')}, {"code", "H"}, {"url", "ws://127.0.0.1/r"}};
  // One character too many refuses the whole room; the name is not shortened to fit.
  EXPECT_FALSE(ReadRoom(huge, service, log).has_value());
}

TEST(OnlineRoomList, AnAddressesHostIsItsNameInLowerCase) {
  EXPECT_EQ(HostOf("wss://Rooms.Example:443/play/x"), "rooms.example");
  EXPECT_EQ(HostOf("http://127.0.0.1:8123"), "127.0.0.1");
  // What stands before the "@" is user information, so the host is what follows it.
  EXPECT_EQ(HostOf("ws://user@evil.example/x"), "evil.example");
  EXPECT_EQ(HostOf("no scheme"), "");
}

TEST(RoomSettings, PickModesWrapAndWaitsStopAtBothEnds) {
  EXPECT_EQ(StepPick(kPickRandom, +1), kPickLeader);
  EXPECT_EQ(StepPick(kPickLeader, -1), kPickRandom);
  // An unknown mode still steps to a known one, while PickName below shows it as it is.
  EXPECT_EQ(StepPick("odd", +1), kPickTurns);
  EXPECT_EQ(StepWait(120, +1), 120);
  EXPECT_EQ(StepWait(0, -1), 0);
  EXPECT_EQ(StepWait(30, +1), 60);
  // 45 is not one of the steps: going up from it lands on 30, not on the next larger step, 60.
  EXPECT_EQ(StepWait(45, +1), 30);
  EXPECT_EQ(PickName(kPickTurns), "Take turns");
  EXPECT_EQ(PickName("odd"), "odd");
  EXPECT_EQ(WaitText(0), "When everyone is ready");
  EXPECT_EQ(WaitText(90), "After 90 seconds");
  EXPECT_EQ(OffsetText(0), "+0 ms");
  EXPECT_EQ(OffsetText(-1), "-1 ms");
  MultiplayerLobbyDevice d;
  d.SyncMs = 12;
  // The leader's label wins over any measured value, so the 12 ms shows once IsLeader is off. A
  // negative SyncMs reads as not measured yet.
  d.IsLeader = true;
  EXPECT_EQ(SyncText(d), "Leader");
  d.IsLeader = false;
  EXPECT_EQ(SyncText(d), "±12.0 ms");
  d.SyncMs = -1;
  EXPECT_EQ(SyncText(d), "syncing…");
}

}  // namespace
}  // namespace qlv::together
