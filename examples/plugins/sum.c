/* An example command plug-in: adds up the numbers of its argument.
 *
 *     exec_dll "sum.dll/3,4,-5"
 *     getret %0          ; 2
 *     getret $0          ; "3+4-5=2"
 *
 * Built as sum.so and placed in the game folder, it is found under the name "sum.dll" or "sum.so". */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "quorin/plugin.h"

QUOR_PLUGIN_ENTRY int QuorPlugInMain(QuorInstance* instance, QuorWindow* window, char* arguments,
                                     int32_t* resultNumber, char* resultString) {
  long long sum = 0;
  size_t used = 0;
  resultString[0] = '\0';
  /* The argument text is the plug-in's own copy: strtok may cut it up. */
  for (char* item = strtok(arguments, ", "); item != NULL; item = strtok(NULL, ", ")) {
    long value = strtol(item, NULL, 10);
    sum += value;
    if (used < QUOR_RESULT_STRING_SIZE) {
      int n = snprintf(resultString + used, QUOR_RESULT_STRING_SIZE - used, used > 0 && value >= 0 ? "+%ld" : "%ld",
                       value);
      used += n > 0 ? (size_t)n : 0;
    }
  }
  if (used < QUOR_RESULT_STRING_SIZE) snprintf(resultString + used, QUOR_RESULT_STRING_SIZE - used, "=%lld", sum);
  *resultNumber = (int32_t)sum;
  return 0; /* nothing drawn: the window need not be shown again */
}
