Option Base 1
Sub Loops(items As Collection, Optional limit As Long = 10)
    Dim total As Long, arr(3) As Double
    On Error GoTo Fail
    With items
        For Each it In .Items
            Select Case it.Kind
            Case 1, 2 To 4
                For i = .Count To 1 Step -1
                    If i > limit Then Exit For Else total = total + i
                Next
            Case Is >= 10
                Do While total < 100
                    total = total * 2
                    If total = 64 Then Exit Do
                Loop
            Case Else
                Exit For
            End Select
        Next
    End With
    Exit Sub
Fail:
    Debug.Print Err.Number, Err.Description
    Resume Next
End Sub
