/* The activities behind the main window's script actions (their tags): the script editor and the
   run of the stored Test script. */
UPDATE OR INSERT INTO TBL_ACTIVITIES (ACT_ID, ACT_NAME, MODULE_ID) VALUES (740, 'Script IDE', 1) MATCHING (ACT_ID);
UPDATE OR INSERT INTO TBL_ACTIVITIES (ACT_ID, ACT_NAME, MODULE_ID) VALUES (741, 'Run Script', 1) MATCHING (ACT_ID);
