// The identifiers the controls of both screens report, under the names the program uses for
// them. A control of a row of six (or of four moves, or of the two action rows) has the first
// identifier of its group plus its place in it.
#pragma once

// Entry screen
inline constexpr int kSelfPlayerEdit = 1000;
inline constexpr int kOpponentPlayerEdit = 1001;
inline constexpr int kSelfNameEdit = 100;      // + row 0-5
inline constexpr int kSelfItemEdit = 106;      // + row 0-5
inline constexpr int kOpponentNameEdit = 112;  // + row 0-5
inline constexpr int kPickButton = 1100;       // + row 0-5
inline constexpr int kLeadButton = 1300;       // + row 0-5
inline constexpr int kStartButton = 200;
inline constexpr int kLoadButton = 207;

// Both screens: the selection comment on the entry screen, the turn comment on the turn screen
inline constexpr int kCommentEdit = 124;

// Turn screen
inline constexpr int kWeatherList = 304;
inline constexpr int kFirstMoverButton = 201;  // both action rows' side buttons
inline constexpr int kFirstActionEdit = 120;
inline constexpr int kSecondActionEdit = 121;
inline constexpr int kSelfCreatureList = 300;
inline constexpr int kOpponentCreatureList = 301;
inline constexpr int kSelfStatusList = 302;
inline constexpr int kOpponentStatusList = 303;
inline constexpr int kSelfOtherStatusEdit = 122;
inline constexpr int kOpponentOtherStatusEdit = 123;
inline constexpr int kSelfHpEdit = 126;
inline constexpr int kOpponentHpEdit = 127;
inline constexpr int kNextTurnButton = 203;
inline constexpr int kPreviousTurnButton = 205;
inline constexpr int kSaveTextButton = 204;
inline constexpr int kSaveWikiButton = 206;
inline constexpr int kSaveHtmlButton = 208;
inline constexpr int kPresetMoveButton = 1200;   // + move 0-3
inline constexpr int kSwitchMarkButton = 1400;   // + action row 0-1
inline constexpr int kFailureMarkButton = 1402;  // + action row 0-1
