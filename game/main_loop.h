// The program's spine: start-up, the main key loop and its actions.
#pragma once

[[noreturn]] void StartGame();
[[noreturn]] void MainLoop();
int ReadKeyCode();
// The board screen as start-up first draws it: board, banner, bet panel, meters and the cash.
void DrawBoardScreen();
// Acts on one key code by the dispatch table of the current phase.
void DispatchKey(int code);
void PlayTicket();
void PlaySameNumbers();
void ChooseNewNumbers();
void ShowStatisticsFromLoop();
// Runs the whole program; returns only by the ProgramEnded exception.
void RunProgram();
