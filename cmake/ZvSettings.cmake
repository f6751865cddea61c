# Settings of the build: the addresses the game opens, the analytics tracking id and the key the
# host uses for its expansion data. One place; change them with -D on the cmake command line.
set(ZV_STORE_URL "market://details?id=com.fennick.zorvelle" CACHE STRING "The game's store page")
set(ZV_STORE_WEB_URL "https://play.google.com/store/apps/details?id=com.fennick.zorvelle" CACHE STRING "The game's store page on the web")
set(ZV_DEVELOPER_URL "https://play.google.com/store/apps/dev?id=fennick" CACHE STRING "The maker's developer page")
set(ZV_PRIVACY_URL "https://fennick.example/privacy-policy.html" CACHE STRING "The privacy-policy page")
set(ZV_ANALYTICS_TRACKING_ID "UA-00000000-0" CACHE STRING "Analytics tracking id (the hook does nothing)")
set(ZV_EXTRACTOR_KEY "418" CACHE STRING "Three-digit key the host uses to open its expansion data")
# The maker's other games: the two linked from the level book's pages and the five of the
# more-games strip and column (in the order of their icons 1, 2, 4, 5, 7).
set(ZV_LINKED_GAME_1_URL "market://details?id=com.fennick.mehndiparty" CACHE STRING "First game linked from the book")
set(ZV_LINKED_GAME_2_URL "market://details?id=com.fennick.weddingdressup" CACHE STRING "Second game linked from the book")
set(ZV_MORE_GAME_1_URL "market://details?id=com.fennick.diwalifun" CACHE STRING "More-games entry 1")
set(ZV_MORE_GAME_2_URL "market://details?id=com.fennick.holicolours" CACHE STRING "More-games entry 2")
set(ZV_MORE_GAME_3_URL "market://details?id=com.fennick.rakhiday" CACHE STRING "More-games entry 3")
set(ZV_MORE_GAME_4_URL "market://details?id=com.fennick.kitchenchef" CACHE STRING "More-games entry 4")
set(ZV_MORE_GAME_5_URL "market://details?id=com.fennick.babycare" CACHE STRING "More-games entry 5")
configure_file(${PROJECT_SOURCE_DIR}/core/BuildSettings.hpp.in ${PROJECT_BINARY_DIR}/generated/core/BuildSettings.hpp @ONLY)
