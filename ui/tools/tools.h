#pragma once

// The stand-alone tools the Game Tools menu starts. Each returns to the menu.
void mapeditor();
void RandomMapCreator();
void BattlegroundEditor();
