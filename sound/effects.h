#pragma once

void PlaySoundEffect(int number);
